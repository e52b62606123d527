# The browser build's output in the build folder: index.html, eggfarm.js with its worker, the
# .wasm and the .data package of the assets and fonts the game reads.
set(EGGFARM_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                      /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    CACHE STRING "The fonts to package, at the paths the renderer opens")

add_executable(eggfarm src/web/main.cpp)
target_link_libraries(eggfarm PRIVATE eggfarm_web)
set_target_properties(eggfarm PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font ${EGGFARM_WEB_FONTS})
  # A font may come in subset (tools/web.sh makes one); it is packaged where the full one lives.
  get_filename_component(name ${font} NAME)
  set(packaged ${font})
  if(EXISTS ${CMAKE_BINARY_DIR}/fonts/${name})
    set(packaged ${CMAKE_BINARY_DIR}/fonts/${name})
  endif()
  list(APPEND preload "SHELL:--preload-file ${packaged}@/usr/share/fonts/truetype/dejavu/${name}")
endforeach()

target_link_options(eggfarm PRIVATE
  -fexceptions
  -sMODULARIZE=1 -sEXPORT_NAME=EggFarm
  -sENVIRONMENT=web,worker,node
  -sPTHREAD_POOL_SIZE=12
  -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_eggfarm_run','_eggfarm_hidden','_eggfarm_online']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','addRunDependency','removeRunDependency']"
  # SDL's audio on this emscripten calls these from its own JavaScript (in a response file: no
  # shell gets to read their dollar signs).
  @${CMAKE_BINARY_DIR}/sdl-audio.rsp
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/web/page.js"
  ${preload})
file(WRITE ${CMAKE_BINARY_DIR}/sdl-audio.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
set_property(TARGET eggfarm APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/page.js)
configure_file(${CMAKE_SOURCE_DIR}/src/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
