# Runs the built program with --print-to and reads the PDF it wrote with pdftotext -layout.
# Usage: cmake -DEDITOR=<program> -DPDFTOTEXT=<pdftotext> -DSOURCE=<file to print> -DWORK=<empty folder>
#              -DEXPECT_TEXT=<regex for the printed text> -P PrintToPdf.cmake
# With -DEXPECT_FAILURE=<regex for stderr> the program must fail instead and write no PDF.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/config")
set(pdf "${WORK}/out.pdf")
# The settings of a user who has never changed the page setup.
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")
execute_process(COMMAND "${EDITOR}" --print-to "${pdf}" "${SOURCE}"
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
message(STATUS "exit ${exit_code}\n--- stdout:\n${out}--- stderr:\n${err}")
if(DEFINED EXPECT_FAILURE)
  if(NOT exit_code MATCHES "^[0-9]+$" OR exit_code EQUAL 0)
    message(FATAL_ERROR "expected a non-zero exit code, got ${exit_code}")
  endif()
  if(NOT err MATCHES "${EXPECT_FAILURE}")
    message(FATAL_ERROR "standard error does not match \"${EXPECT_FAILURE}\"")
  endif()
  if(EXISTS "${pdf}")
    message(FATAL_ERROR "a PDF file was written although printing failed")
  endif()
  return()
endif()
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "expected exit code 0, got ${exit_code}")
endif()
execute_process(COMMAND "${PDFTOTEXT}" -layout "${pdf}" -
                RESULT_VARIABLE text_code OUTPUT_VARIABLE text ERROR_VARIABLE text_err TIMEOUT 60)
message(STATUS "--- pdftotext:\n${text}${text_err}")
if(NOT text_code EQUAL 0)
  message(FATAL_ERROR "pdftotext could not read ${pdf}")
endif()
if(NOT text MATCHES "${EXPECT_TEXT}")
  message(FATAL_ERROR "the printed text does not match \"${EXPECT_TEXT}\"")
endif()
