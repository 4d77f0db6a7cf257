# Speed of the whole recalculation pass (compute and paint) on a generated log, beside counting
# the same log's lines, and of one frame of the main window from computed totals.
add_executable(recalculate_bench ${CMAKE_CURRENT_LIST_DIR}/recalculate_bench.cpp)
target_link_libraries(recalculate_bench
  PRIVATE nuvo_shell nuvo_bench_log nuvo_warnings)

if(NUVO_BUILD_TESTS)
  add_test(NAME recalculate_bench
           COMMAND recalculate_bench --log_lines=20000 --benchmark_min_time=0.01)
endif()
