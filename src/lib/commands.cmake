# The host's own commands, included by this directory's CMakeLists.txt.
# Everything but the thin framework adapter (handle_invoke) needs neither GTK
# nor framework code, so its tests also run in the sanitizer tree.
add_library(vandrel_host_commands STATIC
  ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dwg_conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8_text.cpp)
target_include_directories(vandrel_host_commands PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(vandrel_host_commands PUBLIC vandrel_permissions)
if(TARGET vandrel_gpu_solver)
  target_link_libraries(vandrel_host_commands PRIVATE vandrel_gpu_solver)
  target_compile_definitions(vandrel_host_commands PRIVATE VANDREL_HAVE_GPU_SOLVER)
endif()

add_library(vandrel_commands STATIC ${CMAKE_CURRENT_LIST_DIR}/command_handler.cpp)
target_link_libraries(vandrel_commands PUBLIC vandrel_host_commands)

add_executable(vandrel_host_commands_test
  ${CMAKE_CURRENT_LIST_DIR}/tests/host_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/dwg_conversion_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/utf8_text_test.cpp)
target_link_libraries(vandrel_host_commands_test PRIVATE vandrel_host_commands GTest::gtest_main)
vandrel_discover_tests(vandrel_host_commands_test)
