# Helpers shared by the folders' CMake files.

# Precompiled headers. Most files of the libraries from core/ upwards begin by parsing
# core/state.hpp (the container, the definitions and the standard headers under them), and every
# test <gtest/gtest.h>: parsing them again in each file was about half of the build. Each header set
# is compiled once, by a target of its own (engine_precompiled_headers), and the targets that use it
# share that one file (PRECOMPILE_HEADERS_REUSE_FROM): a handful of large files rather than one per
# target. Sharing needs the same compile options; GCC checks them when it reads the file, and
# -Winvalid-pch (CMake adds it) warns when it falls back to parsing the headers.
# -DENGINE_PRECOMPILED_HEADERS=OFF builds each file from its text alone.

# engine_precompiled_headers(<set> LINKS <targets>... HEADERS <headers>...)
# A precompiled header set: the target pch_<set>, made of one empty file, links <targets> (for the
# include paths and definitions its headers need) and precompiles <headers>.
function(engine_precompiled_headers set)
  cmake_parse_arguments(ARG "" "" "LINKS;HEADERS" ${ARGN})
  if(NOT ENGINE_PRECOMPILED_HEADERS)
    return()
  endif()
  set(source ${ENGINE_GENERATED_DIR}/pch/${set}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles nothing: its target makes the precompiled headers.\n")
  add_library(pch_${set} OBJECT ${source})
  target_link_libraries(pch_${set} PRIVATE ${ARG_LINKS})
  target_precompile_headers(pch_${set} PRIVATE ${ARG_HEADERS})
  # Never through ccache: with a base directory set, two checkouts share cache entries, and a
  # precompiled header carries the paths of the checkout that made it.
  set_target_properties(pch_${set} PROPERTIES CXX_COMPILER_LAUNCHER "")
endfunction()

# engine_precompiled(<set> <target>...)
# The targets compile with the precompiled header set <set> instead of a set of their own. A target
# may only use a set whose headers are of libraries it links.
function(engine_precompiled set)
  if(NOT ENGINE_PRECOMPILED_HEADERS)
    return()
  endif()
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM pch_${set})
  endforeach()
endfunction()

# engine_test_code(<target>...)
# The tests' own code is compiled at -O0 in the optimised builds: what they exercise is the
# libraries, built at -O2, and their own bodies (assertions, fixtures) compile in half the time of
# -O1 (their precompiled headers take the same options) while the suite runs no slower.
# Through the tests' precompiled header GCC 12 no longer treats the standard library as a system
# header when it inlines a std::string copy, and reports its own memcpy as out of bounds or
# overflowing: the tests compile without -Warray-bounds and -Wstringop-overflow then.
function(engine_test_code)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
    if(ENGINE_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
  endforeach()
endfunction()

# engine_library(<name> [DEPS <targets>...] [EXCLUDE <file names>...])
# One static library per source folder, made of every .cpp below it. Includes are written
# from the repository root ("core/dates.hpp"); generated code lives under build/generated.
function(engine_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;EXTRA_SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(NOT sources AND NOT ARG_EXTRA_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${ENGINE_GENERATED_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads)
    return()
  endif()
  add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${ENGINE_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
endfunction()

# Properties the test programs take besides their labels. With the address sanitizer: the leak suppressions
# of scripts/lsan.supp (leaks inside system libraries, which no code of ours can free), for the test
# and every program it starts, added to any LSAN_OPTIONS the run gives.
set(ENGINE_TEST_PROPERTIES "")
if(SANITIZE MATCHES "address")
  set(ENGINE_TEST_PROPERTIES ENVIRONMENT_MODIFICATION
    "LSAN_OPTIONS=string_append: suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp")
endif()

# engine_tests(<folder> [LIBS <targets>...] [SERIAL <file names>...] [PRECOMPILED <set>])
# Builds the tests of tests/<folder> and its sub-folders: files named *_test.cpp carry the label unit,
# *_integration_test.cpp integration, *_gl_test.cpp gl and *_net_test.cpp net; one
# executable per folder and label, each test case registered with CTest. A file named under SERIAL
# (tests that time themselves) gets an executable of its own whose tests run with no other test.
# The executables compile with the precompiled header set <set> (test_state unless given: the test
# framework and core/state.hpp), ENGINE_TEST_BATCH files to a translation unit (each file's code in
# a namespace of its own, which the layering test checks).
function(engine_tests folder)
  cmake_parse_arguments(ARG "" "PRECOMPILED" "LIBS;SERIAL" ${ARGN})
  if(NOT ARG_PRECOMPILED)
    set(ARG_PRECOMPILED test_state)
  endif()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  foreach(serial ${ARG_SERIAL})
    list(FILTER all EXCLUDE REGEX "/${serial}$")
    get_filename_component(serial_name ${serial} NAME_WE)
    set(exe ${folder}_${serial_name}s)
    add_executable(${exe} ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${serial})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock)
    engine_precompiled(${ARG_PRECOMPILED} ${exe})
    engine_test_code(${exe})
    string(REGEX MATCH "_(integration|gl|net)_test$" serial_label ${serial_name})
    if(serial_label)
      string(REGEX REPLACE "^_|_test$" "" serial_label ${serial_label})
    else()
      set(serial_label unit)
    endif()
    gtest_discover_tests(${exe} PROPERTIES LABELS ${serial_label} RUN_SERIAL TRUE ${ENGINE_TEST_PROPERTIES} DISCOVERY_TIMEOUT 60)
  endforeach()
  set(by_label_integration "")
  set(by_label_gl "")
  set(by_label_net "")
  set(by_label_unit "")
  foreach(f ${all})
    if(f MATCHES "_integration_test\\.cpp$")
      list(APPEND by_label_integration ${f})
    elseif(f MATCHES "_gl_test\\.cpp$")
      list(APPEND by_label_gl ${f})
    elseif(f MATCHES "_net_test\\.cpp$")
      list(APPEND by_label_net ${f})
    else()
      list(APPEND by_label_unit ${f})
    endif()
  endforeach()
  foreach(label unit integration gl net)
    if(by_label_${label})
      set(exe ${folder}_${label}_tests)
      add_executable(${exe} ${by_label_${label}})
      target_link_libraries(${exe} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock)
      engine_precompiled(${ARG_PRECOMPILED} ${exe})
      engine_test_code(${exe})
      if(ENGINE_TEST_BATCH GREATER 0)
        set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ENGINE_TEST_BATCH})
      endif()
      if("engine" IN_LIST ARG_LIBS)
        target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/notice_rows.cpp)
      endif()
      if(label STREQUAL "gl")
        # Windowed tests draw through the harness, which also keeps message boxes on standard error
        # and sound on the dummy device.
        target_link_libraries(${exe} PRIVATE gl_test_support)
      endif()
      gtest_discover_tests(${exe} PROPERTIES LABELS ${label} ${ENGINE_TEST_PROPERTIES} DISCOVERY_TIMEOUT 60)
      # Made at the end of the folder's CMake file, once the libraries and definitions added to the
      # executable after this call are known.
      cmake_language(EVAL CODE "cmake_language(DEFER CALL engine_test_files_alone [[${exe}]])")
    endif()
  endforeach()
endfunction()

# engine_test_files_alone(<test executable>)
# The object target <executable>_alone parses each test file of the executable as a translation unit
# of its own (-fsyntax-only), with the executable's libraries, definitions, options and precompiled
# header: a file that compiles only beside the others of its batch fails it. Outside the default
# build; the target test_files_alone builds them all.
function(engine_test_files_alone exe)
  get_target_property(sources ${exe} SOURCES)
  list(FILTER sources INCLUDE REGEX "_test\\.cpp$")
  set(check ${exe}_alone)
  add_library(${check} OBJECT EXCLUDE_FROM_ALL ${sources})
  foreach(property LINK_LIBRARIES COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(value ${exe} ${property})
    if(value)
      set_property(TARGET ${check} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  target_compile_options(${check} PRIVATE -fsyntax-only)
  add_dependencies(test_files_alone ${check})
endfunction()
