# Read by CTest before it runs the tests: one CTest test per GoogleTest suite of an executable
# (VT_EXE), written to VT_OUT and remade only when the executable is newer. The cases of a suite run in
# one process: a process of a sanitizer test executable costs a third of a second to start and to end,
# more than most cases take.
# Every suite may draw a picture for docs/screenshots: it runs after the shot folders are emptied and
# before the comparison (tests/shots/CMakeLists.txt).
set(VT_SHOT_FIXTURES "FIXTURES_REQUIRED shots_cleared FIXTURES_SETUP shots_drawn")
# A fresh clone has no cost data, so CTest would start the suites in the order they are listed and
# could start the longest last, leaving the other cores idle while it runs: the long ones carry
# their cost (tests/TestCosts.cmake) and start first.
set(VT_COSTS_FILE "${CMAKE_CURRENT_LIST_DIR}/../tests/TestCosts.cmake")
include("${VT_COSTS_FILE}")
if(NOT EXISTS "${VT_OUT}" OR "${VT_EXE}" IS_NEWER_THAN "${VT_OUT}" OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${VT_OUT}"
   OR "${VT_COSTS_FILE}" IS_NEWER_THAN "${VT_OUT}")
  execute_process(COMMAND "${VT_EXE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${VT_EXE} failed (${rc}):\n${listing}${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  foreach(line IN LISTS lines)
    # A suite is a line that starts in the first column: "Suite." or "Prefix/Suite.  # TypeParam = ...".
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      if(suite MATCHES "^DISABLED_")
        continue()
      endif()
      set(cost "")
      if(DEFINED "VT_COST_${suite}")
        set(cost "COST ${VT_COST_${suite}} ")
      endif()
      set(timeout 600)
      if(DEFINED "VT_TIMEOUT_${suite}")
        set(timeout ${VT_TIMEOUT_${suite}})
      endif()
      string(APPEND script
        "add_test([==[${suite}]==] [==[${VT_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES ${cost}LABELS [==[${VT_LABELS}]==] "
        "ENVIRONMENT [==[${VT_ENV};VT_SHOTS_DIR=${VT_SHOTS}]==] "
        "WORKING_DIRECTORY [==[${VT_DIR}]==] TIMEOUT ${timeout} ${VT_SHOT_FIXTURES})\n")
    endif()
  endforeach()
  file(WRITE "${VT_OUT}" "${script}")
endif()
include("${VT_OUT}")
