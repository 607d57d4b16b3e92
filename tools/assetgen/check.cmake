# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every asset into WORK_DIR and compares each file with the
# committed one of the same path below SOURCE_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${ASSETGEN} --src ${SOURCE_DIR} ${WORK_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "assetgen failed (${rc})")
endif()
file(GLOB_RECURSE generated RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(LENGTH generated count)
if(count EQUAL 0)
  message(FATAL_ERROR "assetgen wrote nothing")
endif()
set(bad "")
foreach(f ${generated})
  if(NOT EXISTS ${SOURCE_DIR}/${f})
    list(APPEND bad "missing: ${f}")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      ${WORK_DIR}/${f} ${SOURCE_DIR}/${f} RESULT_VARIABLE diff)
    if(NOT diff EQUAL 0)
      list(APPEND bad "differs: ${f}")
    endif()
  endif()
endforeach()
# And nothing committed that the generator no longer makes.
file(GLOB_RECURSE committed RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/data/*.png ${SOURCE_DIR}/data/*.ogg
  ${SOURCE_DIR}/packs/*.png ${SOURCE_DIR}/packs/*.ogg
  ${SOURCE_DIR}/dist/icons/*.png)
foreach(f ${committed})
  list(FIND generated ${f} at)
  if(at EQUAL -1)
    list(APPEND bad "not made by assetgen: ${f}")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n  " text "${bad}")
  message(FATAL_ERROR "Committed assets are not what assetgen makes; "
    "regenerate with `cmake --build build --target assets`:\n  ${text}")
endif()
message(STATUS "${count} generated files match the committed ones")
file(REMOVE_RECURSE ${WORK_DIR})
