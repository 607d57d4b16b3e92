# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build (scripts/web.sh runs it through emcmake): emscripten's
# own SDL 1.2, SDL_image and SDL_mixer, which draw to a canvas and play
# through the browser. Pictures are decoded and screenshots written with
# Debian's header-only stb (libstb-dev), copied here so that no other host
# header can reach the build.
set(TAVRICK_STB_DIR ${CMAKE_BINARY_DIR}/stb-include)
foreach(h stb_image.h stb_image_write.h)
  if(NOT EXISTS /usr/include/stb/${h})
    message(FATAL_ERROR "/usr/include/stb/${h} is missing: install libstb-dev")
  endif()
  configure_file(/usr/include/stb/${h} ${TAVRICK_STB_DIR}/stb/${h} COPYONLY)
endforeach()
target_include_directories(tavrick_sdl SYSTEM INTERFACE ${TAVRICK_STB_DIR})
target_compile_definitions(tavrick_sdl INTERFACE TAVRICK_PNG_STB)
target_compile_options(tavrick_sdl INTERFACE -sUSE_SDL=1)

# What the browser's SDL lacks, in forms the game can live with.
function(tavrick_web_game target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/sdlcompat.cpp)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME game SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sUSE_SDL=1
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    # The page starts the game on a click or a key (sound may only start
    # after one) and gives it its command line then.
    -sINVOKE_RUN=0
    -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['callMain','ccall','FS','ENV','addRunDependency','removeRunDependency']"
    # The game's data is packed beside the program (scripts/web.sh).
    --pre-js ${CMAKE_SOURCE_DIR}/dist/web/pre.js)
endfunction()
