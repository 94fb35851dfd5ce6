# add_generated_resources(target script.rc platform): compiles the script with rc and adds the
# generated source, which hands the resources to the stand-in, to the target itself (an
# executable), so the linker never drops its registration.
# A cross build whose own programs cannot run on the build machine (32-bit Windows on a 64-bit
# Linux without a 32-bit Wine) runs a build machine's rc instead, named by INTRO_HOST_RC.
set(INTRO_HOST_RC "" CACHE FILEPATH "An rc that runs on the build machine, for cross builds")
function(add_generated_resources target script platform)
  if(INTRO_HOST_RC)
    set(rc_program ${INTRO_HOST_RC})
  else()
    set(rc_program rc)
  endif()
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
