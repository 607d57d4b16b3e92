# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every asset below WORK_DIR and compares each file with the
# committed one of the same path below SOURCE_DIR.
#
# The families are made by separate runs of the generator side by side (the
# songs, the slowest, split in shards), each into a directory of its own, so
# no two runs ever write the same file; then the files are compared by hash.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(NOT JOBS)
  set(JOBS 3)
endif()
# The slowest first, so that the runs of each batch take about as long.
set(parts music:0/3 music:1/3 music:2/3 packs:0/2 packs:1/2 menu levels sounds icons fonts)

# Start at most JOBS runs at a time: execute_process with several commands
# runs them together (as a pipeline; the generator reads nothing and writes
# nothing on its standard output, so the pipes stay empty: a run that wrote
# there would die of a broken pipe once its neighbour had finished).
set(dirs "")
set(batch "")
set(n 0)
list(LENGTH parts count)
foreach(p ${parts})
  string(MAKE_C_IDENTIFIER "${p}" id)
  set(dir ${WORK_DIR}/${id})
  list(APPEND dirs ${dir})
  string(REPLACE ":" ";" pieces "${p}")
  list(GET pieces 0 only)
  set(cmd COMMAND ${ASSETGEN} --src ${SOURCE_DIR} --only ${only})
  list(LENGTH pieces np)
  if(np GREATER 1)
    list(GET pieces 1 shard)
    list(APPEND cmd --shard ${shard})
  endif()
  list(APPEND cmd ${dir})
  list(APPEND batch ${cmd})
  list(APPEND names ${p})
  math(EXPR n "${n} + 1")
  list(LENGTH names nn)
  if(nn EQUAL JOBS OR n EQUAL count)
    execute_process(${batch} RESULTS_VARIABLE rcs ERROR_VARIABLE err)
    foreach(rc ${rcs})
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "assetgen failed (${rcs}) for ${names}:\n${err}")
      endif()
    endforeach()
    set(batch "")
    set(names "")
  endif()
endforeach()

set(generated "")
set(bad "")
foreach(dir ${dirs})
  file(GLOB_RECURSE files RELATIVE ${dir} ${dir}/*)
  foreach(f ${files})
    list(FIND generated ${f} seen)
    if(NOT seen EQUAL -1)
      continue()
    endif()
    list(APPEND generated ${f})
    if(NOT EXISTS ${SOURCE_DIR}/${f})
      list(APPEND bad "missing: ${f}")
    else()
      file(SHA256 ${dir}/${f} made)
      file(SHA256 ${SOURCE_DIR}/${f} committed)
      if(NOT made STREQUAL committed)
        list(APPEND bad "differs: ${f}")
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH generated count)
if(count EQUAL 0)
  message(FATAL_ERROR "assetgen wrote nothing")
endif()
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
