# In a cross build, the programs the build runs (the data generators and the solver) built for the machine that builds, by a build of their own.
#
# A cross build makes the same data files and winning script as a native one,
# without an emulator and at native speed: the generators' output is the same
# on every architecture (the tests check it, running the target's own copies
# under the emulator). The build of their own lies in build-machine/ inside
# the build folder and builds only those programs, with the build machine's
# compiler and libraries: a cross toolchain's settings in the environment
# (CC, CXX, the flags dpkg-buildflags exports for the target, pkg-config's
# search path) are kept out of it. The data generators need nothing but the
# C++ library and stb; the solver, asked for only when the tests are built,
# needs the SDL development packages of the build machine too.
#
# orbiduo_tool_for_build(<variable> <target>) sets <variable> to what a
# custom command runs to use <target>: the target itself in a native build,
# its build machine's copy in a cross build.

option(ORBIDUO_BUILD_MACHINE_ONLY "Build only the programs a cross build runs while it builds (set by the cross build for its own use)" OFF)
option(ORBIDUO_BUILD_MACHINE_SOLVER "With ORBIDUO_BUILD_MACHINE_ONLY, build the solver too" OFF)
mark_as_advanced(ORBIDUO_BUILD_MACHINE_ONLY ORBIDUO_BUILD_MACHINE_SOLVER)

function(orbiduo_tool_for_build variable target)
  if(TARGET build_machine_${target})
    set(${variable} build_machine_${target} PARENT_SCOPE)
  else()
    set(${variable} ${target} PARENT_SCOPE)
  endif()
endfunction()

# A build of the game alone (ORBIDUO_DATA off, so no tests) runs none of them.
if(NOT CMAKE_CROSSCOMPILING OR ORBIDUO_BUILD_MACHINE_ONLY OR NOT ORBIDUO_DATA)
  return()
endif()

include(ExternalProject)
set(build_machine_dir ${CMAKE_BINARY_DIR}/build-machine)
# Each program with the folder it lands in there.
set(build_machine_tools orbiduo_make_data=data orbiduo_make_icon=data)
if(ORBIDUO_TESTS)
  list(APPEND build_machine_tools orbiduo-solve=tools)
endif()
set(tool_files)
foreach(pair ${build_machine_tools})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 tool)
  list(GET pair 1 folder)
  list(APPEND tool_files ${build_machine_dir}/${folder}/${tool})
endforeach()
set(keep_out CC CXX CPPFLAGS CFLAGS CXXFLAGS LDFLAGS PKG_CONFIG PKG_CONFIG_PATH PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR
  CMAKE_TOOLCHAIN_FILE)
list(TRANSFORM keep_out PREPEND --unset=)
ExternalProject_Add(orbiduo_build_machine
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${build_machine_dir}
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env ${keep_out}
    ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DORBIDUO_BUILD_MACHINE_ONLY=ON -DORBIDUO_BUILD_MACHINE_SOLVER=${ORBIDUO_TESTS} -DORBIDUO_TESTS=OFF
  # Its default targets are just these programs. It is built as a step of
  # this build, with the same make and its share of the parallel jobs.
  INSTALL_COMMAND ""
  # The inner build knows when its programs are out of date; they are
  # relinked, and what they make is made again, only when their sources change.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${tool_files})
foreach(pair ${build_machine_tools})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 tool)
  list(GET pair 1 folder)
  add_executable(build_machine_${tool} IMPORTED GLOBAL)
  set_target_properties(build_machine_${tool} PROPERTIES IMPORTED_LOCATION ${build_machine_dir}/${folder}/${tool})
  add_dependencies(build_machine_${tool} orbiduo_build_machine)
endforeach()
