# Included by CTest after the window tests are discovered: see CMakeLists.txt for why their
# leak check is off. Only the leak check: the address and undefined-behaviour checks stay.
if(sdl_window_tests_TESTS)
  set_tests_properties(${sdl_window_tests_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0")
endif()
