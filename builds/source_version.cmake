# Writes the source version header of the programs: the project version and
# the git commit of the source, "unknown" outside a git checkout, marked
# "modified" when tracked files differ from that commit. Run at every build
# (a target without outputs is never up to date), so a program always names
# the source it was built from; the header is rewritten only when the text
# changes, so an unchanged source recompiles nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DPROJECT_VERSION=... -P source_version.cmake
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} --no-optional-locks -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND head)
    set(commit "${head}")
    execute_process(COMMAND ${GIT_EXECUTABLE} --no-optional-locks -C ${SOURCE_DIR} diff --quiet HEAD --
                    RESULT_VARIABLE changed OUTPUT_QUIET ERROR_QUIET)
    if(changed)
      string(APPEND commit ", modified")
    endif()
  endif()
endif()

string(CONCAT text "// Written at build time by builds/source_version.cmake.\n#pragma once\n"
            "#define WAVETRANS_SOURCE_VERSION \"${PROJECT_VERSION} (git ${commit})\"\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
