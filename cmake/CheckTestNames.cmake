# cmake -D BUILD_DIR=<build> -D CTEST=<ctest> -P CheckTestNames.cmake
#
# Fails when a test registered in the build has a name nobody can read or re-run by name: a
# parameterised test without a name generator is listed by index ("/0"), and a printed
# parameter ("# GetParam() = 72-byte object <4D-C6 ...>") changes from one run to the next, so
# `ctest -R` and test history cannot follow it.

if(NOT BUILD_DIR OR NOT CTEST)
  message(FATAL_ERROR "usage: cmake -D BUILD_DIR=<build> -D CTEST=<ctest> -P CheckTestNames.cmake")
endif()

execute_process(
  COMMAND ${CTEST} -N
  WORKING_DIRECTORY ${BUILD_DIR}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${status}):\n${errors}")
endif()

# ctest -N prints "  Test  #12: Suite.Name"; a name never holds a newline, so lines are safe to
# split on even when a name holds list separators.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(count 0)
set(bad "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ *Test +#[0-9]+: (.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  math(EXPR count "${count} + 1")
  if(name MATCHES "GetParam|TypeParam|-byte object|[ \t#]")
    list(APPEND bad "${name}    <- printed parameter, not a name")
  elseif(name MATCHES "/[0-9]+($|[./<])")
    list(APPEND bad "${name}    <- numbered, not named")
  endif()
endforeach()

if(count EQUAL 0)
  message(FATAL_ERROR "ctest -N in ${BUILD_DIR} listed no tests; nothing was checked")
endif()
if(bad)
  list(LENGTH bad bad_count)
  list(JOIN bad "\n  " bad_text)
  message(FATAL_ERROR
    "${bad_count} of ${count} test names are unreadable; give each INSTANTIATE_TEST_SUITE_P a "
    "name generator whose names start with a letter:\n  ${bad_text}")
endif()
message(STATUS "${count} test names, all readable")
