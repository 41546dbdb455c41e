# Runs the README's headless command lines as a newcomer would type them, twice each (the second run
# finds what the first left behind), from the source root; only the build folder differs.
# -DSOURCE=<source root> -DBUILD=<this build's root>
file(STRINGS ${SOURCE}/README.md lines REGEX "^build/release/src/app/vantoria --headless")
if(NOT lines)
  message(FATAL_ERROR "the README shows no headless command line")
endif()
foreach(line IN LISTS lines)
  string(REPLACE "build/release/" "${BUILD}/" command "${line}")
  separate_arguments(args UNIX_COMMAND "${command}")
  foreach(run 1 2)
    execute_process(COMMAND ${args} WORKING_DIRECTORY ${SOURCE}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "walk passed")
      message(FATAL_ERROR "run ${run} of `${line}` failed (${rc}):\n${out}${err}")
    endif()
  endforeach()
endforeach()
