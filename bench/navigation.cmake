# One step between periods in the window, key to repaint, through the headless front end.
add_executable(navigation_bench ${CMAKE_CURRENT_LIST_DIR}/navigation_bench.cpp)
target_link_libraries(navigation_bench
  PRIVATE nuvo_shell nuvo_ui_headless nuvo_bench_log nuvo_warnings)

if(NUVO_BUILD_TESTS)
  add_test(NAME navigation_bench
           COMMAND navigation_bench --log_lines=20000 --benchmark_min_time=0.01)
endif()
