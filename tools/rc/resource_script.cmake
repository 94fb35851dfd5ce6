# add_generated_resources(target script.rc platform): compiles the script with rc and adds the
# generated source, which hands the resources to the stand-in, to the target itself (an
# executable), so the linker never drops its registration.
# A cross build whose own programs cannot run on the build machine (32-bit Windows on a 64-bit
# Linux without a 32-bit Wine) runs a build machine's rc instead: the one named by INTRO_HOST_RC,
# or else one it builds from tools/rc/host.
set(INTRO_HOST_RC "" CACHE FILEPATH "An rc that runs on the build machine, for cross builds")
if(INTRO_HOST_RC)
  set_property(GLOBAL PROPERTY rc_program ${INTRO_HOST_RC})
elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  include(ExternalProject)
  set(host_rc ${CMAKE_CURRENT_BINARY_DIR}/host/rc/rc)
  # Always asked to build, so that a change to rc's sources reaches it; a build with nothing to do
  # leaves the program untouched, and the resources are not compiled again.
  ExternalProject_Add(host_rc
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/host
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target rc
    BUILD_BYPRODUCTS ${host_rc}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  set_property(GLOBAL PROPERTY rc_program ${host_rc})
else()
  set_property(GLOBAL PROPERTY rc_program rc)
endif()

function(add_generated_resources target script platform)
  get_property(rc_program GLOBAL PROPERTY rc_program)
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(script_name ${script} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${rc_program} ${script_path} ${output} ${output}.d
    DEPENDS ${rc_program} ${script_path}
    DEPFILE ${output}.d
    COMMENT "Compiling resource script ${script_name}.rc for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE ${platform})
endfunction()

# add_resource_script(target script.rc): on Windows the script is compiled by the system's
# resource compiler into the executable's resources; elsewhere rc makes it the stand-in's.
if(WIN32)
  enable_language(RC)
  function(add_resource_script target script)
    target_sources(${target} PRIVATE ${script})
    target_link_libraries(${target} PRIVATE platform)
  endfunction()
else()
  function(add_resource_script target script)
    add_generated_resources(${target} ${script} platform)
  endfunction()
endif()
