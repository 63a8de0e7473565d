# Install rules, the Debian way: the game in games/, its data in share/games/orbiduo, a launcher in bin/, a menu entry, an icon and the text face's licence.
#
# The launcher and the game share the name orbiduo: bin/orbiduo is the
# launcher, which changes into the data folder and execs games/orbiduo there.
# Debian's PATH lists /usr/bin (and /usr/local/bin) before /usr/games, so
# typing orbiduo starts the launcher; the menu entry names it by absolute path.

# Relative to the install prefix; the launcher finds the other two from its own place.
set(ORBIDUO_INSTALL_BINDIR bin)
set(ORBIDUO_INSTALL_GAMESDIR games)
set(ORBIDUO_INSTALL_DATADIR share/games/orbiduo)
set(ORBIDUO_INSTALL_DOCDIR share/doc/orbiduo)
file(RELATIVE_PATH ORBIDUO_BINDIR_TO_PREFIX /prefix/${ORBIDUO_INSTALL_BINDIR} /prefix)
string(REGEX REPLACE "/$" "" ORBIDUO_BINDIR_TO_PREFIX "${ORBIDUO_BINDIR_TO_PREFIX}")

set(ORBIDUO_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${ORBIDUO_INSTALL_STAGE})

install(TARGETS orbiduo RUNTIME DESTINATION ${ORBIDUO_INSTALL_GAMESDIR})
install(FILES ${ORBIDUO_GENERATED_DATA} DESTINATION ${ORBIDUO_INSTALL_DATADIR})

# The title's font is a link to the font package's file, as Debian wants: one
# copy on the system, and security fixes reach the game. The link is made here
# and installs as a link. Its target is an absolute system path, so DESTDIR
# staging leaves it right for the installed system.
set(font_links)
foreach(pair ${ORBIDUO_SYSTEM_FONTS})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  file(CREATE_LINK ${source} ${ORBIDUO_INSTALL_STAGE}/${name} SYMBOLIC)
  list(APPEND font_links ${ORBIDUO_INSTALL_STAGE}/${name})
endforeach()
install(FILES ${font_links} DESTINATION ${ORBIDUO_INSTALL_DATADIR})
# The text face is the build's own, changed from its Debian font: a file of
# its own, with the licence text its licence wants beside every copy.
install(FILES ${ORBIDUO_GAME_DIR}/b.ttf DESTINATION ${ORBIDUO_INSTALL_DATADIR})
install(FILES ${ORBIDUO_TEXT_FONT_LICENCE} DESTINATION ${ORBIDUO_INSTALL_DOCDIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/orbiduo.sh.in ${ORBIDUO_INSTALL_STAGE}/orbiduo @ONLY)
install(PROGRAMS ${ORBIDUO_INSTALL_STAGE}/orbiduo DESTINATION ${ORBIDUO_INSTALL_BINDIR})

foreach(size ${ORBIDUO_ICON_SIZES})
  install(FILES ${ORBIDUO_ICON_DIR}/${size}x${size}/apps/orbiduo.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The menu entry needs the launcher's absolute path, known only once the
# install prefix is: cmake --install --prefix may choose another one than the
# configured CMAKE_INSTALL_PREFIX. So it is written at install time into the
# build tree and installed from there, with DESTDIR and the install manifest
# working as for every other file.
install(CODE "
  set(ORBIDUO_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/orbiduo.desktop.in\")
  set(ORBIDUO_DESKTOP_FILE \"${ORBIDUO_INSTALL_STAGE}/orbiduo.desktop\")
  set(ORBIDUO_INSTALL_BINDIR \"${ORBIDUO_INSTALL_BINDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake)
