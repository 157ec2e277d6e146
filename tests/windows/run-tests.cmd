@echo off
rem Runs the Windows test programs of a build on Windows, without CMake or
rem Wine: the unit and e2e suites in BIN (default: this script's folder),
rem which holds them beside the programs they start (launcher.exe,
rem launcherw.exe, make-launcher.exe, probe.exe, the stand-ins), as a
rem build's bin folder does.
rem
rem   run-tests.cmd [BIN]
rem
rem GoogleTest's settings come from the environment (cmd splits arguments at
rem "=" and ";"): set GTEST_FILTER=Runfiles.*:JunctionOnDisk.* runs some.
rem Junctions are expected to work (DOVEX_TESTS_EXPECT_JUNCTIONS=1): a test
rem that needs one fails where none can be made instead of being skipped.
rem Set DOVEX_TESTS_EXPECT_JUNCTIONS=0 beforehand where they cannot be
rem (Wine). Each suite's results go to BIN\test-results\SUITE.xml as well.
rem The status is 0 when every suite passed, 1 otherwise.
setlocal
set "BIN=%~1"
if "%BIN%"=="" set "BIN=%~dp0."
if not defined DOVEX_TESTS_EXPECT_JUNCTIONS set DOVEX_TESTS_EXPECT_JUNCTIONS=1
if not exist "%BIN%\" (
  echo run-tests: no folder %BIN%
  exit /b 1
)
if not exist "%BIN%\test-results" mkdir "%BIN%\test-results"
set FAILED=
for %%S in (unit e2e) do call :suite %%S
if defined FAILED (
  echo run-tests: FAILED:%FAILED%
  exit /b 1
)
echo run-tests: all suites passed
exit /b 0

:suite
if not exist "%BIN%\%1_tests.exe" (
  echo run-tests: %BIN%\%1_tests.exe is missing
  set FAILED=%FAILED% %1
  goto :eof
)
echo run-tests: %1_tests.exe
"%BIN%\%1_tests.exe" --gtest_brief=1 "--gtest_output=xml:%BIN%\test-results\%1.xml"
if errorlevel 1 set FAILED=%FAILED% %1
goto :eof
