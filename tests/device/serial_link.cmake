# The serial port, its POSIX backend and the device link, on real
# pseudo-terminals; the recording backend where a write boundary counts.
# NO_PRETTY_VALUES: the cases are named, and their raw bytes would only be
# noise in the test names.

add_executable(simple232_test simple232_test.cpp)
target_link_libraries(simple232_test PRIVATE tonvale_device tonvale_ui tonvale_test_support)
tonvale_discover_tests(simple232_test NO_PRETTY_VALUES)

add_executable(fpga_com_base_test fpga_com_base_test.cpp)
target_link_libraries(fpga_com_base_test PRIVATE tonvale_device tonvale_ui tonvale_test_support)
tonvale_discover_tests(fpga_com_base_test NO_PRETTY_VALUES)

# The POSIX backend, one file per subject.
add_executable(serial_posix_test serial_posix_names_test.cpp serial_posix_identity_test.cpp
               serial_posix_open_test.cpp serial_posix_lock_test.cpp serial_posix_line_test.cpp
               posix_safe_path_test.cpp)
target_link_libraries(serial_posix_test PRIVATE tonvale_device tonvale_ui tonvale_test_support)
tonvale_discover_tests(serial_posix_test NO_PRETTY_VALUES)
