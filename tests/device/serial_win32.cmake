# The Win32 backend and the port routines over it, on two COM ports that the
# environment names (scripts/windows maps them to a pseudo-terminal relay
# under Wine). The tests share those ports, so they never run at once.
add_executable(serial_win32_test serial_win32_test.cpp)
target_link_libraries(serial_win32_test PRIVATE tonvale_device tonvale_ui tonvale_test_support)
tonvale_discover_tests(serial_win32_test PROPERTIES RESOURCE_LOCK com_ports)
