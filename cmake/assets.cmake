# The game's pictures and sounds, built into POTATOFARM_ASSET_DIR:
#
#   pictures/NAME.png   one per row of assets/sprites.csv, drawn from assets/pictures/NAME.svg
#                       (a strip of FRAMES pictures, each WIDTH x HEIGHT)
#   pictures@2x/, pictures@3x/   the same drawn at two and three times the size, so that a
#                       window scaled up stays sharp (the manifest's sizes stay logical pixels)
#   icons/SIZExSIZE/potatofarm.png   the program's icon, from assets/icon/potatofarm.svg
#   sounds/NAME.wav     one per cue in POTATOFARM_CUES, synthesised by src/cues/ (tools/make_cues)
#
# Target potatofarm_assets (part of ALL) builds them; only what changed is remade.
#
# This file is also run as a script (cmake -P) to draw a single picture: see the bottom.

if(CMAKE_SCRIPT_MODE_FILE)
  # ---- script mode: draw one picture ------------------------------------------------------
  # In: RSVG (rsvg-convert), SVG, PNG, WIDTH, HEIGHT (the whole strip's size), SCALE (the
  # PNG's pixels per SVG pixel, 1 unless given) or OUT_SIZE (a square PNG that size).
  # The SVG must say exactly that size, so a picture can never come out stretched or cropped.
  if(NOT SCALE)
    set(SCALE 1)
  endif()
  file(READ "${SVG}" _head LIMIT 4096)
  string(REGEX MATCH "<svg[^>]*>" _root "${_head}")
  if(NOT _root)
    message(FATAL_ERROR "${SVG}: no <svg> element at the top of the file")
  endif()
  string(REGEX MATCH "[ \t\r\n]width=\"([0-9.]+)(px)?\"" _w "${_root}")
  set(_w "${CMAKE_MATCH_1}")
  string(REGEX MATCH "[ \t\r\n]height=\"([0-9.]+)(px)?\"" _h "${_root}")
  set(_h "${CMAKE_MATCH_1}")
  if(NOT _w STREQUAL "${WIDTH}" OR NOT _h STREQUAL "${HEIGHT}")
    message(FATAL_ERROR
      "${SVG}: the sprite manifest wants ${WIDTH}x${HEIGHT} "
      "(frames times width, by height) but the SVG says width=\"${_w}\" height=\"${_h}\"")
  endif()

  get_filename_component(_dir "${PNG}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  # Drawn beside the target and renamed, so a failed run never leaves a picture behind.
  set(_part "${PNG}.part")
  math(EXPR _out_w "${WIDTH} * ${SCALE}")
  math(EXPR _out_h "${HEIGHT} * ${SCALE}")
  if(OUT_SIZE)  # a square picture drawn at a size of its own (the icons)
    set(_out_w ${OUT_SIZE})
    set(_out_h ${OUT_SIZE})
  endif()
  execute_process(
    COMMAND "${RSVG}" --format=png --width=${_out_w} --height=${_out_h} --output=${_part} "${SVG}"
    RESULT_VARIABLE _rc
    ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0 OR NOT EXISTS "${_part}")
    file(REMOVE "${_part}")
    message(FATAL_ERROR "${SVG}: rsvg-convert failed (${_rc}): ${_err}")
  endif()
  if(_err)
    # librsvg complains but carries on for things it cannot draw; treat that as a fault too.
    file(REMOVE "${_part}")
    message(FATAL_ERROR "${SVG}: rsvg-convert reported: ${_err}")
  endif()
  file(RENAME "${_part}" "${PNG}")
  return()
endif()

# ---- configure mode ----------------------------------------------------------------------

get_filename_component(_pf_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(_pf_manifest "${_pf_root}/assets/sprites.csv")
set(_pf_svg_dir "${_pf_root}/assets/pictures")

set(POTATOFARM_ASSET_DIR "${CMAKE_BINARY_DIR}/assets")

# Debian/Ubuntu: apt-get install librsvg2-bin
find_program(POTATOFARM_RSVG_CONVERT rsvg-convert REQUIRED
             DOC "rsvg-convert, which draws the game's SVG pictures (package librsvg2-bin)")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_pf_manifest}")

# ---- pictures: one per manifest row --------------------------------------------------------

file(STRINGS "${_pf_manifest}" _pf_lines)
set(POTATOFARM_ASSET_PICTURES "")
set(_pf_names "")
set(_pf_missing "")
foreach(_line IN LISTS _pf_lines)
  string(STRIP "${_line}" _line)
  if(_line STREQUAL "" OR _line MATCHES "^#")
    continue()
  endif()
  string(REPLACE "," ";" _fields "${_line}")
  list(LENGTH _fields _count)
  if(NOT _count EQUAL 10)
    message(FATAL_ERROR "sprites.csv: expected 10 fields, found ${_count}: ${_line}")
  endif()
  list(GET _fields 0 _name)
  list(GET _fields 1 _frames)
  list(GET _fields 2 _width)
  list(GET _fields 3 _height)
  string(STRIP "${_name}" _name)
  string(STRIP "${_frames}" _frames)
  string(STRIP "${_width}" _width)
  string(STRIP "${_height}" _height)
  if(NOT _name MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "sprites.csv: bad sprite name '${_name}' in: ${_line}")
  endif()
  if(NOT _frames MATCHES "^[1-9][0-9]*$" OR NOT _width MATCHES "^[1-9][0-9]*$"
     OR NOT _height MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "sprites.csv: frames, width and height must be positive numbers: ${_line}")
  endif()
  if(_name IN_LIST _pf_names)
    message(FATAL_ERROR "sprites.csv: '${_name}' appears twice")
  endif()
  list(APPEND _pf_names "${_name}")

  set(_svg "${_pf_svg_dir}/${_name}.svg")
  if(NOT EXISTS "${_svg}")
    list(APPEND _pf_missing "${_name}.svg")
    continue()
  endif()

  math(EXPR _strip_width "${_frames} * ${_width}")
  foreach(_scale 1 2 3)
    if(_scale EQUAL 1)
      set(_folder pictures)
    else()
      set(_folder "pictures@${_scale}x")
    endif()
    set(_png "${POTATOFARM_ASSET_DIR}/${_folder}/${_name}.png")
    add_custom_command(
      OUTPUT "${_png}"
      COMMAND "${CMAKE_COMMAND}" "-DRSVG=${POTATOFARM_RSVG_CONVERT}" "-DSVG=${_svg}" "-DPNG=${_png}"
              "-DWIDTH=${_strip_width}" "-DHEIGHT=${_height}" "-DSCALE=${_scale}" -P "${CMAKE_CURRENT_LIST_FILE}"
      DEPENDS "${_svg}" "${CMAKE_CURRENT_LIST_FILE}"
      COMMENT "Drawing ${_folder}/${_name}.png"
      VERBATIM)
    list(APPEND POTATOFARM_ASSET_PICTURES "${_png}")
  endforeach()
endforeach()

if(_pf_missing)
  list(JOIN _pf_missing "\n  " _pf_missing_text)
  message(FATAL_ERROR
    "These sprites are in assets/sprites.csv but have no picture in assets/pictures/:\n"
    "  ${_pf_missing_text}")
endif()

# An SVG that no manifest row names would never be drawn; say so rather than drop it quietly.
file(GLOB _pf_svgs RELATIVE "${_pf_svg_dir}" "${_pf_svg_dir}/*.svg")
foreach(_svg IN LISTS _pf_svgs)
  string(REGEX REPLACE "\\.svg$" "" _name "${_svg}")
  if(NOT _name IN_LIST _pf_names)
    message(WARNING "assets/pictures/${_svg} has no row in assets/sprites.csv and is not built")
  endif()
endforeach()

# ---- the icon: square, at the sizes desktops look for ------------------------------------

set(POTATOFARM_ICON_SVG "${_pf_root}/assets/icon/potatofarm.svg")
set(POTATOFARM_ICON_SIZES 48 64 128 256)
foreach(_size IN LISTS POTATOFARM_ICON_SIZES)
  set(_png "${POTATOFARM_ASSET_DIR}/icons/${_size}x${_size}/potatofarm.png")
  add_custom_command(
    OUTPUT "${_png}"
    COMMAND "${CMAKE_COMMAND}" "-DRSVG=${POTATOFARM_RSVG_CONVERT}" "-DSVG=${POTATOFARM_ICON_SVG}" "-DPNG=${_png}"
            "-DWIDTH=256" "-DHEIGHT=256" "-DOUT_SIZE=${_size}" -P "${CMAKE_CURRENT_LIST_FILE}"
    DEPENDS "${POTATOFARM_ICON_SVG}" "${CMAKE_CURRENT_LIST_FILE}"
    COMMENT "Drawing icons/${_size}x${_size}/potatofarm.png"
    VERBATIM)
  list(APPEND POTATOFARM_ASSET_PICTURES "${_png}")
endforeach()

# ---- sounds: synthesised by a small host program -------------------------------------------

set(POTATOFARM_CUES
    sd_punch sd_peck sd_potatoget sd_sic2 sd_rubyget sd_rubyin sd_newstage sd_info sd_aniget
    sd_ppop1 sd_pick sd_up sd_fiver sd_ani1 sd_ani3 sd_ani5 sd_ani6 sd_ani7 sd_axe sd_comaxe sd_comani
    sd_pong sd_ppop2
    sd_towerenter sd_towerstart sd_punch2 sd_punch3
    sd_bgm1 sd_bgm2)

# The synthesiser is a room of the game (src/cues/): the build's sound tool writes the WAV
# files with it, and the page makes its sounds with it in the browser.
file(GLOB _pf_cue_sources CONFIGURE_DEPENDS "${_pf_root}/src/cues/*.cpp")
add_library(potatofarm_cues STATIC ${_pf_cue_sources})
target_include_directories(potatofarm_cues PUBLIC "${_pf_root}/src")
target_compile_features(potatofarm_cues PUBLIC cxx_std_20)
add_executable(potatofarm_make_cues "${_pf_root}/tools/make_cues.cpp")
target_link_libraries(potatofarm_make_cues PRIVATE potatofarm_cues)

set(POTATOFARM_ASSET_SOUNDS "")
foreach(_cue IN LISTS POTATOFARM_CUES)
  set(_wav "${POTATOFARM_ASSET_DIR}/sounds/${_cue}.wav")
  # make_cues refuses a name it does not know, so a cue listed here but never written fails.
  add_custom_command(
    OUTPUT "${_wav}"
    COMMAND potatofarm_make_cues "${POTATOFARM_ASSET_DIR}/sounds" "${_cue}"
    DEPENDS potatofarm_make_cues
    COMMENT "Synthesising sounds/${_cue}.wav"
    VERBATIM)
  list(APPEND POTATOFARM_ASSET_SOUNDS "${_wav}")
endforeach()

add_custom_target(potatofarm_assets ALL DEPENDS ${POTATOFARM_ASSET_PICTURES} ${POTATOFARM_ASSET_SOUNDS})
