# Runs a QtTest program under Wine in the build's prefix and prints its report: on a pipe under
# Wine QtTest's report is lost, so it goes to a file first.
#   cmake -DWINE=... -DTEST_EXE=... -DREPORT=<file> -P qtest_report.cmake
file(REMOVE ${REPORT})
string(REPLACE "/" "\\" windows_report "Z:${REPORT}")
execute_process(COMMAND ${WINE} ${TEST_EXE} -o "${windows_report},txt" RESULT_VARIABLE rc)
if(EXISTS ${REPORT})
  file(READ ${REPORT} report)
  message("${report}")
else()
  message("no test report")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE}: exit status ${rc}")
endif()
