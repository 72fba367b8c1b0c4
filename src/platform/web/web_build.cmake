# The web page's build, included by src/CMakeLists.txt under emscripten in place of the desktop
# executable: the browser backends (storage, vibration, sound) and the game as mergeshot.js + .wasm +
# .data (the assets and the fonts, preloaded into the page's file system).
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(mergeshot_web STATIC ${WEB_BACKEND_SOURCES})
target_link_libraries(mergeshot_web PUBLIC mergeshot_engine PRIVATE PkgConfig::STB)
# Third-party code compiled here: its warnings are not ours to fix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/stb_implementations.cpp PROPERTIES COMPILE_OPTIONS "-w")

add_executable(mergeshot app/web_main.cpp)
target_link_libraries(mergeshot PRIVATE mergeshot_app mergeshot_web mergeshot_sdl PkgConfig::SDL2)
# The game's fonts, where Debian installs them; DejaVu stands in only for one that is missing.
# Comfortaa's regular face draws the Cyrillic that Quicksand lacks.
# Those on this machine go into the page, cut down to the characters it can show
# (web/subset_fonts.py), under the paths the font loader searches.
set(font_dir /usr/share/fonts/truetype)
set(candidate_fonts
  ${font_dir}/quicksand/Quicksand-Medium.ttf
  ${font_dir}/quicksand/Quicksand-Bold.ttf
  ${font_dir}/comfortaa/Comfortaa-Bold.ttf
  ${font_dir}/comfortaa/Comfortaa-Regular.ttf)
if(NOT EXISTS ${font_dir}/quicksand/Quicksand-Medium.ttf OR NOT EXISTS ${font_dir}/comfortaa/Comfortaa-Regular.ttf)
  list(APPEND candidate_fonts ${font_dir}/dejavu/DejaVuSans.ttf)
endif()
if(NOT EXISTS ${font_dir}/quicksand/Quicksand-Bold.ttf OR NOT EXISTS ${font_dir}/comfortaa/Comfortaa-Bold.ttf)
  list(APPEND candidate_fonts ${font_dir}/dejavu/DejaVuSans-Bold.ttf)
endif()
set(page_fonts ${CMAKE_CURRENT_BINARY_DIR}/page-fonts)
set(fonts_in "")
set(fonts_out "")
set(font_preloads "")
foreach(font ${candidate_fonts})
  if(EXISTS ${font})
    get_filename_component(name ${font} NAME)
    list(APPEND fonts_in ${font})
    list(APPEND fonts_out ${page_fonts}/${name})
    list(APPEND font_preloads "SHELL:--preload-file ${page_fonts}/${name}@${font}")
  endif()
endforeach()
if(NOT fonts_in)
  message(FATAL_ERROR "None of the game's fonts is installed: run scripts/install-web-deps.sh")
endif()
file(GLOB_RECURSE authored_texts CONFIGURE_DEPENDS ${MERGESHOT_ASSETS_DIR}/*.json)
add_custom_command(
  OUTPUT ${fonts_out}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/subset_fonts.py ${MERGESHOT_ASSETS_DIR} ${page_fonts} ${fonts_in}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_fonts.py ${authored_texts} ${fonts_in}
  COMMENT "Cutting the page's fonts down to the characters it shows")
add_custom_target(mergeshot_page_fonts DEPENDS ${fonts_out})
# The sounds go into the page as Ogg Vorbis (web_sounds.h turns them back into WAV in the page).
find_program(OGGENC oggenc)
if(NOT OGGENC)
  message(FATAL_ERROR "oggenc (vorbis-tools) is missing: run scripts/install-web-deps.sh")
endif()
file(GLOB sound_wavs CONFIGURE_DEPENDS ${MERGESHOT_ASSETS_DIR}/sounds/*.wav)
set(page_sounds ${CMAKE_CURRENT_BINARY_DIR}/page-sounds)
set(sounds_out "")
foreach(wav ${sound_wavs})
  get_filename_component(name ${wav} NAME_WE)
  # a fixed stream serial number: the same sound makes the same file, build after build
  add_custom_command(OUTPUT ${page_sounds}/${name}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page_sounds}
    COMMAND ${OGGENC} --quiet --quality 4 --serial 1 -o ${page_sounds}/${name}.ogg ${wav}
    DEPENDS ${wav})
  list(APPEND sounds_out ${page_sounds}/${name}.ogg)
endforeach()
add_custom_target(mergeshot_page_sounds DEPENDS ${sounds_out})
target_link_options(mergeshot PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_mergeshot_state','_mergeshot_play_haptic','_mergeshot_pause','_mergeshot_ui']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS']"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/persistent_storage.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/early_sounds.js"
  "SHELL:--exclude-file *.wav"
  "SHELL:--preload-file ${MERGESHOT_ASSETS_DIR}@/assets"
  "SHELL:--preload-file ${page_sounds}@/assets/sounds"
  ${font_preloads})
add_dependencies(mergeshot mergeshot_page_fonts mergeshot_page_sounds)
# The packed assets change with any file below them: relink then.
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS ${MERGESHOT_ASSETS_DIR}/*)
set_property(TARGET mergeshot APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/persistent_storage.js
                                                          ${CMAKE_CURRENT_LIST_DIR}/early_sounds.js
                                                          ${fonts_out} ${sounds_out} ${packed_assets})
