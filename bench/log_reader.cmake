# Speed of the log reader on a generated log, beside counting the same log's lines.
add_executable(log_reader_bench ${CMAKE_CURRENT_SOURCE_DIR}/log_reader_bench.cpp)
target_link_libraries(log_reader_bench PRIVATE nuvo_bench_log nuvo_warnings)

# A short run on a small log proves that the benchmark still builds and runs.
if(NUVO_BUILD_TESTS)
  add_test(NAME log_reader_bench
           COMMAND log_reader_bench --log_lines=20000 --benchmark_min_time=0.01)
endif()
