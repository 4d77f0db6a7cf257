# The cost of opening and cancelling the new-host dialog many times on the desktop front end.
if(TARGET nuvo_ui_qt)
  add_executable(dialog_bench ${CMAKE_CURRENT_LIST_DIR}/dialog_bench.cpp)
  target_link_libraries(dialog_bench
    PRIVATE nuvo_dialogs nuvo_core nuvo_ui_qt benchmark::benchmark nuvo_warnings)

  if(NUVO_BUILD_TESTS)
    add_test(NAME dialog_bench
             COMMAND dialog_bench --benchmark_filter=/125$ --benchmark_min_time=0.01)
  endif()
endif()
