# Install rules, the Debian way: a launcher in games/, the game in lib/games/orbiduo, its data in share/games/orbiduo, a menu entry, an icon, AppStream metadata, a man page and the text face's licence, in a "game" and a "data" component.
#
# The game opens its files by bare name, so it must run in its data folder:
# games/orbiduo is a launcher that changes there and execs the game. The game
# itself sits in lib/games/orbiduo, where Debian puts a game's private
# executables, so the one command on the PATH is the launcher (/usr/games and
# /usr/local/games are on Debian's PATH).

# Relative to the install prefix; the launcher finds the other two from its own place.
set(ORBIDUO_INSTALL_BINDIR games)
set(ORBIDUO_INSTALL_LIBEXECDIR lib/games/orbiduo)
set(ORBIDUO_INSTALL_DATADIR share/games/orbiduo)
# The Debian package puts the text face's licence with the package that holds
# the face.
set(ORBIDUO_INSTALL_DOCDIR share/doc/orbiduo CACHE STRING "Where the text face's licence goes, relative to the prefix")
file(RELATIVE_PATH ORBIDUO_BINDIR_TO_PREFIX /prefix/${ORBIDUO_INSTALL_BINDIR} /prefix)
string(REGEX REPLACE "/$" "" ORBIDUO_BINDIR_TO_PREFIX "${ORBIDUO_BINDIR_TO_PREFIX}")

# The id software centres know the game by, in reverse-domain form as AppStream
# asks; the menu entry's file and the metainfo file are named after it. The
# reserved top-level domain "example" stands for a domain the project lacks.
set(ORBIDUO_APP_ID example.orbiduo.orbiduo)

# The Debian package's version is the project's: debian/rules hands it in, and
# a changelog that went its own way stops the package build here.
if(DEFINED ORBIDUO_PACKAGE_VERSION AND NOT ORBIDUO_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog says version ${ORBIDUO_PACKAGE_VERSION}, the project is ${PROJECT_VERSION}")
endif()

set(ORBIDUO_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${ORBIDUO_INSTALL_STAGE})

# Two components, as the Debian package splits them: "game" is what is built
# for each machine (the game, its launcher, the menu entry, the metainfo and
# the man page), "data" what is the same on every machine (the data files, the
# text face's licence and the icons). A plain install installs both.
install(TARGETS orbiduo RUNTIME DESTINATION ${ORBIDUO_INSTALL_LIBEXECDIR} COMPONENT game)

# A build of the game alone (ORBIDUO_DATA off) makes no data files to install.
if(TARGET orbiduo_data)
  install(FILES ${ORBIDUO_GENERATED_DATA} DESTINATION ${ORBIDUO_INSTALL_DATADIR} COMPONENT data)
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
  install(FILES ${font_links} DESTINATION ${ORBIDUO_INSTALL_DATADIR} COMPONENT data)
  # The text face is the build's own, changed from its Debian font: a file of
  # its own, with the licence text its licence wants beside every copy.
  install(FILES ${ORBIDUO_GAME_DIR}/b.ttf DESTINATION ${ORBIDUO_INSTALL_DATADIR} COMPONENT data)
  install(FILES ${ORBIDUO_TEXT_FONT_LICENCE} DESTINATION ${ORBIDUO_INSTALL_DOCDIR} COMPONENT data)

  foreach(size ${ORBIDUO_ICON_SIZES})
    install(FILES ${ORBIDUO_ICON_DIR}/${size}x${size}/apps/orbiduo.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT data)
  endforeach()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/orbiduo.sh.in ${ORBIDUO_INSTALL_STAGE}/orbiduo @ONLY)
install(PROGRAMS ${ORBIDUO_INSTALL_STAGE}/orbiduo DESTINATION ${ORBIDUO_INSTALL_BINDIR} COMPONENT game)

# The man page and the AppStream metadata carry the project version and a
# date; string(TIMESTAMP) takes SOURCE_DATE_EPOCH when it is set, so a package
# build from one commit writes the same bytes each time. The man page names
# the folders of the configured prefix.
string(TIMESTAMP ORBIDUO_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orbiduo.6.in ${ORBIDUO_INSTALL_STAGE}/orbiduo.6 @ONLY)
install(FILES ${ORBIDUO_INSTALL_STAGE}/orbiduo.6 DESTINATION share/man/man6 COMPONENT game)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orbiduo.metainfo.xml.in
  ${ORBIDUO_INSTALL_STAGE}/${ORBIDUO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ORBIDUO_INSTALL_STAGE}/${ORBIDUO_APP_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT game)

# The menu entry needs the launcher's absolute path, known only once the
# install prefix is: cmake --install --prefix may choose another one than the
# configured CMAKE_INSTALL_PREFIX. So it is written at install time into the
# build tree and installed from there, with DESTDIR and the install manifest
# working as for every other file.
install(CODE "
  set(ORBIDUO_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/orbiduo.desktop.in\")
  set(ORBIDUO_DESKTOP_FILE \"${ORBIDUO_INSTALL_STAGE}/${ORBIDUO_APP_ID}.desktop\")
  set(ORBIDUO_INSTALL_BINDIR \"${ORBIDUO_INSTALL_BINDIR}\")
" COMPONENT game)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake COMPONENT game)
