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

# pv_target_defaults(target): warnings and include root for our own code.
function(pv_target_defaults target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  else()
    target_compile_options(${target} PRIVATE ${PV_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# pv_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest executable
# registered with CTest test by test.
function(pv_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  pv_target_defaults(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE PV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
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
  target_compile_definitions(${T_NAME} PRIVATE PV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "PV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
