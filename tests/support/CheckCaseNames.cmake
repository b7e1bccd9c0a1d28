# Lists the tests of GoogleTest binaries and fails on every parameterised test whose case prints as
# raw bytes ("# GetParam() = 24-byte object <63-B8 ...>"): ctest keeps that text in the test's
# name, and the bytes (pointers among them) change from build to build.
#   cmake -DKX_BINARIES=<file with one binary per line> [-DKX_EXPECT=<binary: suite.test|...>] -P CheckCaseNames.cmake
# With KX_EXPECT the check succeeds only when it reports exactly those suites (a planted binary).
cmake_minimum_required(VERSION 3.25)

if(NOT KX_BINARIES)
  message(FATAL_ERROR "usage: cmake -DKX_BINARIES=<file> [-DKX_EXPECT=<names>] -P CheckCaseNames.cmake")
endif()
file(STRINGS "${KX_BINARIES}" binaries)
if(NOT binaries)
  message(FATAL_ERROR "${KX_BINARIES} names no test binary")
endif()

# Reported as "<binary>: <instantiation/Suite>.<Test>" once per suite and test: the cases of one
# test share the fault.
set(reported "")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND "${binary}" --gtest_list_tests
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${binary} --gtest_list_tests failed (${result}):\n${out}${err}")
  endif()
  get_filename_component(name "${binary}" NAME)
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^/ ]+)/[^ ]*  # GetParam\\(\\) = [0-9]+-byte object <")
      list(APPEND reported "${name}: ${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES reported)

if(DEFINED KX_EXPECT)
  string(REPLACE "|" ";" KX_EXPECT "${KX_EXPECT}")
  set(failures "")
  foreach(item IN LISTS KX_EXPECT)
    if(NOT item IN_LIST reported)
      string(APPEND failures "\n  not reported: ${item}")
    endif()
  endforeach()
  foreach(item IN LISTS reported)
    if(NOT item IN_LIST KX_EXPECT)
      string(APPEND failures "\n  reported but readable: ${item}")
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "The case-name check went wrong:${failures}")
  endif()
  return()
endif()

if(reported)
  list(JOIN reported "\n  " text)
  message(FATAL_ERROR "Parameterised tests whose cases print as bytes (give the case struct a name and "
    "`using kxtest::PrintTo;` in its own namespace, tests/support/CaseName.h):\n  ${text}")
endif()
list(LENGTH binaries nBinaries)
message(STATUS "Every case of ${nBinaries} test binaries prints a readable name")
