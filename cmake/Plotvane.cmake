# Shared build rules of the project's targets.

set(PV_WARNINGS -Wall -Wextra)
if(PV_WERROR)
  list(APPEND PV_WARNINGS -Werror)
endif()

if(PV_SANITIZE)
  # Without the vptr check: the component runtime calls objects that clients
  # in other languages build (a C vtable carries no C++ type information),
  # and that check would take each such call for a bad cast.
  # Line tables are all a sanitizer report needs for file and line, and
  # they build much faster than full debug information.
  add_compile_options(-O1 -gline-tables-only -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()
if(PV_TSAN)
  add_compile_options(-O1 -gline-tables-only -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(PV_FUZZ)
  # Coverage for the fuzzers everywhere; the fuzzer main only in fuzz targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# lld links the test, fuzz and demo programs two to three times faster than
# the default linker: most of each link is debug information and, in the
# sanitizer builds, their runtimes.
if(PV_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld PV_HAVE_LLD)
  if(PV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Clang takes its memory through malloc. Where each page fault is costly (as
# in many virtual machines) backing that heap with transparent huge pages,
# which the system gives where a program asks for them, saves a fifth to a
# third of a compile. Only the compiler and linker run so, never our
# programs; a launcher set by the user (e.g. ccache) is kept.
if(PV_COMPILER_HUGE_PAGES AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      set(CMAKE_${lang}_COMPILER_LAUNCHER env GLIBC_TUNABLES=glibc.malloc.hugetlb=1)
    endif()
    if(NOT CMAKE_${lang}_LINKER_LAUNCHER)
      set(CMAKE_${lang}_LINKER_LAUNCHER env GLIBC_TUNABLES=glibc.malloc.hugetlb=1)
    endif()
  endforeach()
endif()

# The test programs' own code is built unoptimised in the optimised builds:
# how fast a test's own lines run hardly matters, while optimising them costs
# a third of the time their compiles take. The code under test keeps the
# build's optimisation; the sanitizer builds already use -O1 everywhere.
set(PV_TEST_CODE_OPTIONS "")
if(NOT PV_SANITIZE AND NOT PV_TSAN AND NOT PV_FUZZ)
  set(PV_TEST_CODE_OPTIONS $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
endif()

# Adds every immediate subfolder that has a CMakeLists.txt, so a new area
# needs no edit of its parent.
function(pv_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Precompiled headers. Most of a translation unit's compile time goes into
# parsing the same standard-library (and, in tests, GoogleTest) headers, so
# each kind of target reuses one header compiled once. A compiler takes a
# precompiled header only when it was made with the same code-generation
# flags, so there is one per kind: libraries (-fPIC, also every target that
# links Qt, whose flags end in -fPIC), other programs (-fPIE), GoogleTest
# programs, and GoogleTest programs with Qt windows. The build-type and
# sanitizer flags are global, so they match by themselves; -Winvalid-pch
# (with -Werror) turns any mismatch into an error rather than a slow build.
# PV_PCH=OFF builds without them, e.g. to check that every file includes
# what it uses.
set(PV_PCH_STD
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <limits> <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <utility> <vector>)
set(PV_PCH_TEST <chrono> <filesystem> <fstream> <sstream> <thread> <gtest/gtest.h>)
set(PV_PCH_QT <QApplication> <QPixmap> <QTimer> <QWidget>)

# pv_add_precompiled_headers(): the targets that make the shared headers
# (called once, after the packages are found).
function(pv_add_precompiled_headers)
  if(NOT PV_PCH)
    return()
  endif()
  set(dir ${PROJECT_BINARY_DIR}/pv_pch)
  file(WRITE ${dir}/empty.cpp "// Only the precompiled header is made here.\n")
  file(WRITE ${dir}/main.cpp "// Only the precompiled header is made here.\nint main() { return 0; }\n")
  # Every header is C++: the C sources of a target that reuses one are
  # compiled as before.
  list(TRANSFORM PV_PCH_STD REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>" OUTPUT_VARIABLE std)
  list(TRANSFORM PV_PCH_TEST REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>" OUTPUT_VARIABLE test)
  list(TRANSFORM PV_PCH_QT REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>" OUTPUT_VARIABLE qt)

  add_library(pv_pch_library OBJECT ${dir}/empty.cpp)
  target_precompile_headers(pv_pch_library PRIVATE ${std})
  add_executable(pv_pch_program EXCLUDE_FROM_ALL ${dir}/main.cpp)
  target_precompile_headers(pv_pch_program PRIVATE ${std})
  set(donors pv_pch_library pv_pch_program)
  if(PV_BUILD_TESTS)
    add_executable(pv_pch_test EXCLUDE_FROM_ALL ${dir}/main.cpp)
    target_link_libraries(pv_pch_test PRIVATE GTest::gtest Threads::Threads)
    target_precompile_headers(pv_pch_test PRIVATE ${std} ${test})
    add_executable(pv_pch_qt_test EXCLUDE_FROM_ALL ${dir}/main.cpp)
    target_link_libraries(pv_pch_qt_test PRIVATE Qt6::Widgets GTest::gtest Threads::Threads)
    target_precompile_headers(pv_pch_qt_test PRIVATE ${std} ${test} ${qt})
    list(APPEND donors pv_pch_test pv_pch_qt_test)
  endif()
  foreach(donor IN LISTS donors)
    target_compile_options(${donor} PRIVATE ${PV_WARNINGS})
  endforeach()
  if(PV_BUILD_TESTS)
    target_compile_options(pv_pch_test PRIVATE ${PV_TEST_CODE_OPTIONS})
    target_compile_options(pv_pch_qt_test PRIVATE ${PV_TEST_CODE_OPTIONS})
  endif()
endfunction()

# Whether a target links Qt, directly or through the libraries it links.
function(_pv_links_qt target out)
  set(queue ${target})
  set(seen "")
  set(result OFF)
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR t MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^Qt6?::")
      set(result ON)
      break()
    endif()
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(t STREQUAL target)
      get_target_property(own ${t} LINK_LIBRARIES)
      if(own)
        list(APPEND libs ${own})
      endif()
    endif()
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Called at the end of the folder that made the target, when its libraries
# and properties are all known: picks the precompiled header its flags fit.
function(_pv_choose_precompiled_header target)
  get_target_property(chosen ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  if(chosen OR visibility)
    # Chosen already (a test), or hidden visibility, which the headers were
    # not compiled with.
    return()
  endif()
  # The headers are C++ only: C sources are compiled as before, and a
  # target made of C alone takes none.
  get_target_property(sources ${target} SOURCES)
  set(cxx OFF)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.c$")
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    elseif(source MATCHES "\\.cpp$")
      set(cxx ON)
    endif()
  endforeach()
  if(NOT cxx)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  set(donor pv_pch_library)
  if(type STREQUAL "EXECUTABLE")
    _pv_links_qt(${target} qt)
    if(NOT qt)
      set(donor pv_pch_program)
    endif()
  endif()
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${donor})
endfunction()

# pv_target_defaults(target): warnings and include root for our own code.
function(pv_target_defaults target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  else()
    target_compile_options(${target} PRIVATE ${PV_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    if(PV_PCH)
      cmake_language(EVAL CODE "cmake_language(DEFER CALL _pv_choose_precompiled_header [[${target}]])")
    endif()
  endif()
endfunction()

# pv_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest executable
# registered with CTest test by test.
function(pv_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  pv_target_defaults(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_options(${T_NAME} PRIVATE ${PV_TEST_CODE_OPTIONS})
  target_compile_definitions(${T_NAME} PRIVATE PV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(PV_PCH)
    set_target_properties(${T_NAME} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM pv_pch_test)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "PV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# pv_add_c_test(NAME name TEST test SOURCES ... LIBS ...): a test program
# written in C (C11, no extensions), registered with CTest as one test; it
# passes when it exits with 0.
function(pv_add_c_test)
  cmake_parse_arguments(T "" "NAME;TEST" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  pv_target_defaults(${T_NAME})
  set_target_properties(${T_NAME} PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  if(PV_SANITIZE)
    # Our libraries are C++: their sanitizer checks need the sanitizer
    # runtime's C++ parts, which only the C++ driver links in.
    set_target_properties(${T_NAME} PROPERTIES LINKER_LANGUAGE CXX)
  endif()
  add_test(NAME ${T_TEST} COMMAND ${T_NAME})
endfunction()

# pv_add_qt_test(NAME name SOURCES ... LIBS ...): a GoogleTest executable
# for Qt windows, registered with CTest test by test. Its main (from
# tests/support) makes the QApplication on Qt's offscreen platform unless
# QT_QPA_PLATFORM says otherwise, so that neither listing nor running the
# tests needs a display. Qt's code generation is on for this target only.
function(pv_add_qt_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  pv_target_defaults(${T_NAME})
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} pv_qt_test_main Qt6::Test Qt6::Widgets
                        GTest::gtest GTest::gmock Threads::Threads)
  target_compile_options(${T_NAME} PRIVATE ${PV_TEST_CODE_OPTIONS})
  target_compile_definitions(${T_NAME} PRIVATE PV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(PV_PCH)
    set_target_properties(${T_NAME} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM pv_pch_qt_test)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "PV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
