# The toolchain of the web build: emscripten's own CMake platform, with pkg-config and CMake's searches pointed at the libraries web/libraries.sh built.
#
#   cmake -S . -B build-web/game -DCMAKE_TOOLCHAIN_FILE=web/toolchain.cmake -DORBIDUO_WEB_PREFIX=build-web/prefix
# (scripts/web.sh does this). The build machine's own compiler makes the data
# files, as in any cross build (cmake/build_machine.cmake).
set(ORBIDUO_WEB_PREFIX "" CACHE PATH "Where web/libraries.sh installed the libraries (its DIR/prefix)")
if(NOT IS_DIRECTORY "${ORBIDUO_WEB_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR "ORBIDUO_WEB_PREFIX must name the prefix web/libraries.sh built, not '${ORBIDUO_WEB_PREFIX}'")
endif()
get_filename_component(ORBIDUO_WEB_PREFIX "${ORBIDUO_WEB_PREFIX}" ABSOLUTE)
# CMake's test builds read this file again; they are given the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORBIDUO_WEB_PREFIX)

find_program(ORBIDUO_EM_CONFIG em-config)
if(NOT ORBIDUO_EM_CONFIG)
  message(FATAL_ERROR "em-config is missing: the web build needs emscripten (scripts/web.sh installs it)")
endif()
execute_process(COMMAND ${ORBIDUO_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE emscripten_root
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH ${ORBIDUO_WEB_PREFIX})
# pkg-config is pointed at the prefix once emscripten's platform file, which
# CMake reads again after this one, has pointed it at emscripten's own
# packages: its sdl.pc is emscripten's JavaScript SDL 1.2.
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/pkg-config.cmake)
