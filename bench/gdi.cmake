# Speed of the drawing layer on a full frame of the main window.
add_executable(gdi_bench ${CMAKE_CURRENT_LIST_DIR}/gdi_bench.cpp)
target_link_libraries(gdi_bench PRIVATE nuvo_gdi benchmark::benchmark nuvo_warnings)

if(NUVO_BUILD_TESTS)
  add_test(NAME gdi_bench COMMAND gdi_bench --benchmark_min_time=0.01)
endif()
