# Writes the menu entry at install time, when the prefix that holds the launcher is known, and installs it.
# Run by cmake --install, after ORBIDUO_DESKTOP_TEMPLATE, ORBIDUO_DESKTOP_FILE and ORBIDUO_INSTALL_BINDIR are set.

# cmake --install --prefix takes a relative folder as relative to where it runs.
get_filename_component(launcher "${CMAKE_INSTALL_PREFIX}/${ORBIDUO_INSTALL_BINDIR}/orbiduo" ABSOLUTE
  BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
if(launcher MATCHES "[\r\n]")
  message(FATAL_ERROR "orbiduo.desktop: an Exec line cannot hold the line break in ${launcher}")
endif()

# Desktop entry quoting: a path with a reserved character goes in double
# quotes, where ", `, $ and \ take a backslash. The value's string escaping
# then doubles every backslash, and a literal % is written %%.
set(exec "${launcher}")
if(exec MATCHES "[ \t\"'\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" ORBIDUO_DESKTOP_EXEC "${exec}")

configure_file("${ORBIDUO_DESKTOP_TEMPLATE}" "${ORBIDUO_DESKTOP_FILE}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${ORBIDUO_DESKTOP_FILE}")
# Not left behind in the build tree, where a copy made by "sudo cmake
# --install" would stop the next install by its owner.
file(REMOVE "${ORBIDUO_DESKTOP_FILE}")
