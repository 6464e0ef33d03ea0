# Helpers shared by every folder: one static library per source folder, one test program per
# test folder. Sources are globbed so that adding a file needs no edit here.

set(VARNOLT_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# varnolt_library(<target> [DEPS <targets...>])
function(varnolt_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_compile_options(${name} PRIVATE ${VARNOLT_WARNINGS})
endfunction()

# varnolt_test(<target> [DEPS <targets...>]): a GoogleTest program of every .cpp in the folder.
function(varnolt_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VARNOLT_WARNINGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VARNOLT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VARNOLT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # NO_PRETTY_VALUES: a parameterised test keeps the name its generator gives; otherwise CMake
  # appends the printed parameter, which for a struct is its raw bytes and differs per run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES ENVIRONMENT "VARNOLT_RESOURCES=${CMAKE_BINARY_DIR}/resources")
endfunction()

# varnolt_bench(<target> <source> [DEPS <targets...>]): the program starts in bench/support's
# shared main, which keeps the engine log to errors while benchmarks run.
function(varnolt_bench name src)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${A_DEPS} bench_main benchmark::benchmark)
  target_compile_options(${name} PRIVATE ${VARNOLT_WARNINGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# varnolt_fuzz(<target> <source> [DEPS <targets...>])
function(varnolt_fuzz name src)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_compile_options(${name} PRIVATE ${VARNOLT_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  # `make fuzz` builds only what the fuzzers link, not the whole game.
  add_dependencies(fuzzers ${name})
endfunction()

# varnolt_test_name_check(): one test that fails when any registered test name is unreadable.
function(varnolt_test_name_check)
  add_test(NAME TestNamesAreReadable
    COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR} -D CTEST=${CMAKE_CTEST_COMMAND}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestNames.cmake)
endfunction()
