# The codec control streams and the processor's commands.
add_executable(codec_interface_test codec_interface_test.cpp)
target_link_libraries(codec_interface_test PRIVATE tonvale_device tonvale_test_support)
gtest_discover_tests(codec_interface_test)
