# Points pkg-config at the web build's libraries alone, read after each project() of the web build (web/toolchain.cmake).
set(ENV{PKG_CONFIG_LIBDIR} ${ORBIDUO_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
