# Tests that drive a WebKitGTK window on a virtual display of their own (see
# private_session.sh); added only where Xvfb is installed. A host with its web
# process keeps about two cores busy, so two are counted for each, and a test
# that emulates the GPU takes the lock the GPU tests share. The time limit is
# a backstop: every step inside waits with a deadline of its own and names
# what it awaited.
#   vandrel_window_test(<name> <timeout s> [EMULATED_GPU] COMMAND <command> [args])
find_program(VANDREL_XVFB Xvfb)

function(vandrel_window_test name timeout)
  if(NOT VANDREL_XVFB)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "EMULATED_GPU" "" "COMMAND")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES PROCESSORS 2 TIMEOUT ${timeout})
  if(arg_EMULATED_GPU)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK emulated_gpu)
  endif()
endfunction()
