# SPDX-License-Identifier: MIT
# How a test program joins the suite: its label, the build target of its label, its
# precompiled headers and its tests, listed when ctest runs.
#
# Every test carries one label that says what it exercises; the test script runs each label in
# the builds where it can find a fault the others cannot (CONTRIBUTING.md has the table):
#   unit      plain C++ on one thread: parsers, tables, texts, state machines
#   threaded  code with threads of its own: the socket layer, the reader thread, the simulator
#   window    Qt widgets, on the offscreen platform or a private X server
#   e2e       the real window or program against the simulator
#   soak      the board against the simulator for a long while (BREVIX_SOAK_SECONDS)
#   browser, atspi, attack, install   the program seen from outside: a browser, the
#             screen-reader bus, hostile clients, the installed files
# One custom target per label (tests_unit, tests_threaded, ...) builds that label's programs
# and what they start, so a build that runs only some labels compiles only theirs.
set(BREVIX_TEST_LABELS unit threaded window e2e soak browser atspi attack install)
foreach(label IN LISTS BREVIX_TEST_LABELS)
  add_custom_target(tests_${label})
endforeach()

# brevix_label_builds(<label> <targets...>): building the label's target builds these.
function(brevix_label_builds label)
  if(NOT label IN_LIST BREVIX_TEST_LABELS)
    message(FATAL_ERROR "unknown test label ${label}; known: ${BREVIX_TEST_LABELS}")
  endif()
  add_dependencies(tests_${label} ${ARGN})
endfunction()

# Precompiled headers: GoogleTest, and for the window tests the Qt widgets, are most of every
# test file's compile time. Two donor targets compile them once per build, one with and one
# without Qt; every test program reuses its kind. GCC uses a precompiled header only with the
# same -fPIC and every macro that was defined when it was made, so the Qt kind is for programs
# on the Qt widgets (-fPIC, QT_WIDGETS_LIB and the rest), the plain kind for the others.
# -Winvalid-pch (an error with warnings as errors) says so where a file could not use them.
# QtTest stays out: it takes a definition whose value differs from program to program.
# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them off.
set(brevix_pch_plain <gtest/gtest.h> <algorithm> <chrono> <cstdint> <cstring> <filesystem>
                     <functional> <memory> <string> <thread> <vector>)
set(brevix_pch_qt ${brevix_pch_plain} <QAction> <QApplication> <QCheckBox> <QDialog>
                  <QElapsedTimer> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
                  <QMessageBox> <QPushButton> <QTableView> <QTimer> <QWidget>)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/pch_donor.cpp
     CONTENT "// Generated: the translation unit that carries the tests' precompiled headers.\n")
add_library(brevix_test_pch_plain OBJECT ${CMAKE_CURRENT_BINARY_DIR}/pch_donor.cpp)
target_link_libraries(brevix_test_pch_plain PRIVATE GTest::gtest)
target_precompile_headers(brevix_test_pch_plain PRIVATE ${brevix_pch_plain})
if(BREVIX_QT)
  add_library(brevix_test_pch_qt OBJECT ${CMAKE_CURRENT_BINARY_DIR}/pch_donor.cpp)
  target_link_libraries(brevix_test_pch_qt PRIVATE GTest::gtest Qt6::Widgets)
  target_precompile_headers(brevix_test_pch_qt PRIVATE ${brevix_pch_qt})
endif()
# GCC before 13 does not keep a header's own "#pragma GCC diagnostic" in a precompiled header,
# so the false alarms that libstdc++ silences in its string and memory functions come back in
# the optimised builds (an out-of-bounds memcpy "seen" in a long string's copy); the tests
# compile without those three warnings there. The program's own code keeps them.
set(brevix_pch_options -Winvalid-pch)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND brevix_pch_options -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
foreach(donor brevix_test_pch_plain brevix_test_pch_qt)
  if(TARGET ${donor})
    target_compile_options(${donor} PRIVATE ${brevix_pch_options})
  endif()
endforeach()

# brevix_test_program(<target> <label> [QT]): the program's label target builds it, and it
# compiles with the precompiled headers of its kind (QT: it uses the Qt widgets).
function(brevix_test_program target label)
  cmake_parse_arguments(PARSE_ARGV 2 arg "QT" "" "")
  brevix_label_builds(${label} ${target})
  if(arg_QT)
    target_precompile_headers(${target} REUSE_FROM brevix_test_pch_qt)
  else()
    target_precompile_headers(${target} REUSE_FROM brevix_test_pch_plain)
  endif()
  target_compile_options(${target} PRIVATE ${brevix_pch_options})
  # A few test files a translation unit: what GoogleTest and Qt instantiate is compiled once
  # for them all. A fixture in an anonymous namespace is then not in "the main file", which
  # GCC would warn of; a file whose helpers share a name with a neighbour's stays on its own
  # (SKIP_UNITY_BUILD_INCLUSION where the program is defined).
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# brevix_discover_tests(<target> LABEL <label> [TEST_PREFIX <prefix>] [TEST_FILTER <filter>]
#                       [PROPERTIES <name> <value>...]): the program's tests, listed by ctest
# when it starts (a build does not run the program), each with the label and a minute to be
# listed in. Call brevix_test_program (or brevix_label_builds) for the target first.
function(brevix_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;TEST_PREFIX;TEST_FILTER" "PROPERTIES")
  if(NOT arg_LABEL IN_LIST BREVIX_TEST_LABELS)
    message(FATAL_ERROR "${target}: LABEL must be one of ${BREVIX_TEST_LABELS}")
  endif()
  set(options DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  if(arg_TEST_PREFIX)
    list(APPEND options TEST_PREFIX ${arg_TEST_PREFIX})
  endif()
  if(arg_TEST_FILTER)
    list(APPEND options TEST_FILTER ${arg_TEST_FILTER})
  endif()
  gtest_discover_tests(${target} ${options} PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES})
endfunction()
