# A CMake toolchain for building on Debian for another Debian architecture with multiarch (crossbuild-essential-ARCH and the -dev:ARCH packages), and running the results under qemu-user.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross-toolchain.cmake -DORBIDUO_CROSS_ARCH=arm64 ...
#
# ORBIDUO_CROSS_ARCH is a Debian architecture name (arm64, s390x, i386 ...);
# DEB_HOST_ARCH from the environment serves when it is not given, as
# dpkg-buildpackage sets it. The compilers and pkg-config are the Debian
# cross tools of that architecture, the same debhelper picks for a cross build.
# Programs built for the target run through qemu-user called directly: no
# binfmt handler is needed or registered. An i386 program runs as it is on an
# amd64 kernel, so there is no emulator for it on such a machine.
if(NOT ORBIDUO_CROSS_ARCH)
  set(ORBIDUO_CROSS_ARCH "$ENV{DEB_HOST_ARCH}")
endif()
if(NOT ORBIDUO_CROSS_ARCH)
  message(FATAL_ERROR "debian-cross-toolchain: say which architecture with -DORBIDUO_CROSS_ARCH=ARCH")
endif()
# try_compile projects read this file again and need the architecture too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORBIDUO_CROSS_ARCH)

execute_process(COMMAND dpkg-architecture -a${ORBIDUO_CROSS_ARCH} -qDEB_HOST_GNU_TYPE
  OUTPUT_VARIABLE triplet OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
execute_process(COMMAND dpkg-architecture -a${ORBIDUO_CROSS_ARCH} -qDEB_HOST_GNU_CPU
  OUTPUT_VARIABLE gnu_cpu OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed OR NOT triplet)
  message(FATAL_ERROR "debian-cross-toolchain: dpkg-architecture does not know the architecture ${ORBIDUO_CROSS_ARCH}")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${gnu_cpu})
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
if(EXISTS /usr/bin/${triplet}-pkg-config)
  set(PKG_CONFIG_EXECUTABLE /usr/bin/${triplet}-pkg-config CACHE FILEPATH "pkg-config for ${ORBIDUO_CROSS_ARCH}")
else()
  # Without the cross wrapper, plain pkg-config reads the target's folders.
  set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triplet}/pkgconfig:/usr/share/pkgconfig)
endif()
# Libraries and headers of the target come from its multiarch folders; the
# programs the build runs are the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# qemu-user's name for the processor, where it differs from Debian's.
set(qemu_cpu ${gnu_cpu})
if(gnu_cpu MATCHES "^i.86$")
  set(qemu_cpu i386)
elseif(gnu_cpu STREQUAL "powerpc64le")
  set(qemu_cpu ppc64le)
elseif(gnu_cpu STREQUAL "arm")
  set(qemu_cpu arm)
endif()
cmake_host_system_information(RESULT build_cpu QUERY OS_PLATFORM)
if(qemu_cpu STREQUAL "i386" AND build_cpu STREQUAL "x86_64")
  set(emulator "")
else()
  find_program(emulator NAMES qemu-${qemu_cpu} qemu-${qemu_cpu}-static NO_CACHE)
  if(NOT emulator)
    message(FATAL_ERROR "debian-cross-toolchain: qemu-${qemu_cpu} is missing (Debian's qemu-user)")
  endif()
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${emulator}" CACHE STRING "What runs the programs built for ${ORBIDUO_CROSS_ARCH}")
