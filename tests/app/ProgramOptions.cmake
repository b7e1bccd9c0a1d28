# Runs the built program with one option and checks its exit code and what it printed where.
# Usage: cmake -DEDITOR=<program> -DOPTION=<option> -DEXPECT_EXIT=<0|nonzero>
#              -DEXPECT_OUT=<regex for stdout> -DEXPECT_ERR=<regex for stderr> -P ProgramOptions.cmake
execute_process(COMMAND "${EDITOR}" "${OPTION}" RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
message(STATUS "exit ${exit_code}\n--- stdout:\n${out}--- stderr:\n${err}")
if(EXPECT_EXIT STREQUAL "nonzero")
  if(NOT exit_code MATCHES "^[0-9]+$" OR exit_code EQUAL 0)
    message(FATAL_ERROR "expected a non-zero exit code, got ${exit_code}")
  endif()
elseif(NOT exit_code STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "expected exit code ${EXPECT_EXIT}, got ${exit_code}")
endif()
if(NOT out MATCHES "${EXPECT_OUT}")
  message(FATAL_ERROR "standard output does not match \"${EXPECT_OUT}\"")
endif()
if(NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "standard error does not match \"${EXPECT_ERR}\"")
endif()
