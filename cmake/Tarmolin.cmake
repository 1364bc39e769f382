# Helpers every directory uses, so that warnings and test registration are the same everywhere.

set(TARMOLIN_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TARMOLIN_WARNINGS -Wshadow=local)
endif()

# tarmolin_library(NAME SOURCES... [DEPS targets...])
# A static library whose include root is the repository root, so headers are included as
# "platform/engine/GameObject.h", "server/store/Db.h" and so on.
function(tarmolin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARMOLIN_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# tarmolin_test(NAME SOURCES... [DEPS targets...] [LABELS labels...])
# One GoogleTest executable; each test case becomes a CTest test, listed when ctest runs
# (not at build time, which keeps sanitizer builds quick). LABELS tag every case (e2e: tests
# that run separate client processes against the server binary).
function(tarmolin_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TARMOLIN_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TARMOLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TARMOLIN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # LABELS: CTest labels of every test of the executable (e2e: separate processes).
  # NO_PRETTY_VALUES: a parameterised test is named by its name generator (or its index), never
  # by a dump of its parameter's bytes.
  # e2e cases are the long ones: on a fresh clone (no timings yet) CTest starts them first, so
  # they do not make the tail of a parallel run; each counts as two of -j's slots, for the
  # server and the client processes it runs, and a loaded machine gives them more time.
  set(_labels "")
  set(_timeout 300)
  if(ARG_LABELS)
    set(_labels LABELS "${ARG_LABELS}")
    if("e2e" IN_LIST ARG_LABELS)
      list(APPEND _labels COST 1000 PROCESSORS 2)
      set(_timeout 600)
    endif()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT ${_timeout} ${_labels})
endfunction()

# tarmolin_bench(NAME SOURCES... [DEPS targets...])
function(tarmolin_bench name)
  if(NOT TARMOLIN_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TARMOLIN_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY TARMOLIN_BENCHES ${name})
endfunction()

# tarmolin_fuzzer(NAME SOURCES... [INSTRUMENT libraries...]): a libFuzzer target, built only
# with clang. The sources of the INSTRUMENT libraries (the code under test) are compiled into the
# target with its coverage instrumentation: linked as the plain libraries, they would be
# invisible to the fuzzer, which would then see only its harness. scripts/fuzz runs the targets.
function(tarmolin_fuzzer name)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;INSTRUMENT" ${ARGN})
  set(sources ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  set(deps)
  foreach(lib IN LISTS ARG_INSTRUMENT)
    get_target_property(lib_sources ${lib} SOURCES)
    get_target_property(lib_dir ${lib} SOURCE_DIR)
    foreach(source IN LISTS lib_sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${lib_dir})
      list(APPEND sources ${source})
    endforeach()
    get_target_property(lib_links ${lib} LINK_LIBRARIES)
    if(lib_links)
      list(APPEND deps ${lib_links})
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARMOLIN_WARNINGS} -fsanitize=fuzzer,address,undefined
                         -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${deps})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()

# Adds every directory below the current one that has a CMakeLists.txt of its own. Used by
# tests/ and bench/, whose sub-folders mirror the source tree and never add each other.
function(tarmolin_add_leaf_dirs)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(f IN LISTS lists)
    get_filename_component(d ${f} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()
