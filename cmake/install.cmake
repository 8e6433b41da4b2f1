# cmake --install BUILD --prefix PREFIX lays the game out as a desktop expects:
#
#   PREFIX/bin/potatofarm
#   PREFIX/share/potatofarm/        pictures (at 1x, 2x, 3x), sounds, the window icon, and
#                                   font1.ttf: a link to the system font the game draws with
#   PREFIX/share/applications/      the .desktop file
#   PREFIX/share/icons/hicolor/     the icon at 48, 64, 128 and 256 pixels, and as SVG
#   PREFIX/share/metainfo/          the AppStream metainfo
#
# The program finds share/potatofarm from its own folder, so the prefix may be anywhere.

set(POTATOFARM_APP_ID org.potatofarm.PotatoFarm)
set(_pf_share share/potatofarm)

install(TARGETS potatofarm RUNTIME DESTINATION bin)
install(DIRECTORY "${POTATOFARM_ASSET_DIR}/pictures" "${POTATOFARM_ASSET_DIR}/pictures@2x"
                  "${POTATOFARM_ASSET_DIR}/pictures@3x" "${POTATOFARM_ASSET_DIR}/sounds"
        DESTINATION ${_pf_share})
install(FILES "${POTATOFARM_ASSET_DIR}/icons/256x256/potatofarm.png" DESTINATION ${_pf_share})
install(CODE "
  set(_font_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_pf_share}/font1.ttf\")
  message(STATUS \"Installing: \${_font_link} -> ${POTATOFARM_FONT}\")
  file(REMOVE \"\${_font_link}\")
  file(CREATE_LINK \"${POTATOFARM_FONT}\" \"\${_font_link}\" SYMBOLIC)
")

foreach(_size IN LISTS POTATOFARM_ICON_SIZES)
  install(FILES "${POTATOFARM_ASSET_DIR}/icons/${_size}x${_size}/potatofarm.png"
          DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME ${POTATOFARM_APP_ID}.png)
endforeach()
install(FILES "${POTATOFARM_ICON_SVG}" DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${POTATOFARM_APP_ID}.svg)

install(FILES "${CMAKE_SOURCE_DIR}/assets/desktop/${POTATOFARM_APP_ID}.desktop" DESTINATION share/applications)
# The store listing's links: where the game's home is, and where the README's screenshots are
# served from (docs/screenshots/ of the source, published under it).
set(POTATOFARM_HOMEPAGE "https://potatofarm.example/" CACHE STRING "The game's home page, for the store listing")
set(POTATOFARM_SCREENSHOTS_URL "${POTATOFARM_HOMEPAGE}screenshots/"
    CACHE STRING "Where the store listing's screenshots (docs/screenshots/*.png) are served from, ending in /")
configure_file("${CMAKE_SOURCE_DIR}/assets/desktop/${POTATOFARM_APP_ID}.metainfo.xml"
               "${CMAKE_BINARY_DIR}/generated/${POTATOFARM_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/generated/${POTATOFARM_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
