# The yardstick of bench/startup_bench.sh: the least Qt Widgets program that shows one window
# and saves it as PNG, beside which the window program's start is timed.
if(NUVO_BUILD_QT)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
  target_link_libraries(minimal_window PRIVATE Qt6::Widgets nuvo_warnings)

  # A short run under CTest proves that it still builds, shows its window and saves it.
  if(NUVO_BUILD_TESTS)
    add_test(NAME minimal_window
      COMMAND sh -c [=[run=$(mktemp -d) && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$run" "$1" "$run/window.png" && test -s "$run/window.png"; code=$?; rm -rf "$run"; exit $code]=]
              sh $<TARGET_FILE:minimal_window>)
    set_tests_properties(minimal_window PROPERTIES ${NUVO_TEST_PROPERTIES})
  endif()
endif()
