# add_resource_script(target script.rc): on Windows the script is compiled by the system's
# resource compiler into the executable's resources.
if(WIN32)
  enable_language(RC)
  function(add_resource_script target script)
    target_sources(${target} PRIVATE ${script})
    target_link_libraries(${target} PRIVATE platform)
  endfunction()
  return()
endif()

# Elsewhere it compiles the script with rc and adds the generated source to the target itself (an
# executable), so the linker never drops its registration.
function(add_resource_script target script)
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(script_name ${script} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND rc ${script_path} ${output} ${output}.d
    DEPENDS rc ${script_path}
    DEPFILE ${output}.d
    COMMENT "Compiling resource script ${script_name}.rc for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE platform)
endfunction()
