# The codec control streams and the processor's commands.
add_executable(codec_interface_test codec_interface_test.cpp)
target_link_libraries(codec_interface_test PRIVATE tonvale_device tonvale_test_support)
tonvale_discover_tests(codec_interface_test)

# Some of it runs on pseudo-terminals, which Windows does not have.
if(NOT WIN32)
  add_executable(fpga_dap_test fpga_dap_test.cpp)
  target_link_libraries(fpga_dap_test PRIVATE tonvale_device tonvale_test_support)
  tonvale_discover_tests(fpga_dap_test)
endif()
