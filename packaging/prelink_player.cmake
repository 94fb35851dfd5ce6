# Links the static player and the parts of the platform it uses into one relocatable object whose
# only global names are those a host may reach: what the shared library exports, and what the
# SDL2 audio component calls inside. Every other definition is made local, above all the
# stand-in's Win32 functions, which a host's own CloseHandle or Sleep would clash with or silently
# replace. The copies of the C++ library's inline code and templates leave their groups, of which
# the final link keeps one by name: it might keep the host's and leave the player's local names
# pointing at nothing, and the host's std::deque<MSG> need not be the player's. They are renamed
# as well, for the few (static locals of inline functions) that the tools cannot make local.
#
#   cmake -DCXX=compiler -DNM=nm -DOBJCOPY=objcopy -DPLAYER=libplayer.a -DPLATFORM=libplatform.a
#         -DEXPORTS=exported_symbols.map -DCOMPONENT=libcomponent.a (optional) -DOUTPUT=player.o
#         -P prelink_player.cmake
cmake_minimum_required(VERSION 3.25)

set(linked ${OUTPUT}.linked)
execute_process(
  COMMAND ${CXX} -r -nostdlib -o ${linked}
          -Wl,--whole-archive ${PLAYER} -Wl,--no-whole-archive ${PLATFORM}
  COMMAND_ERROR_IS_FATAL ANY)

# The symbol table's names in file order: entry i is symbol i, so that a second reading with
# --demangle pairs with the first.
function(read_symbols file options out_names)
  execute_process(COMMAND ${NM} --no-sort ${options} ${file}
    OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE ";" "\\;" table "${table}")
  string(REGEX REPLACE "\n$" "" table "${table}")
  string(REPLACE "\n" ";" lines "${table}")
  set(names "")
  foreach(line IN LISTS lines)
    # "address type name" for a definition, "type name" for an undefined symbol.
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

read_symbols(${linked} "--defined-only;--extern-only" stored)
read_symbols(${linked} "--defined-only;--extern-only;--demangle" demangled)

# The shared library's export list: C++ signatures in quotes, C names as prefixes ending in '*'.
file(STRINGS ${EXPORTS} export_lines)
set(exported_signatures "")
set(exported_prefixes "")
foreach(line IN LISTS export_lines)
  if(line MATCHES "^ *\"(.*)\";")
    list(APPEND exported_signatures "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ *([A-Za-z_]+)\\*;")
    list(APPEND exported_prefixes "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(needed_by_component "")
if(COMPONENT)
  read_symbols(${COMPONENT} "--undefined-only" needed_by_component)
endif()

set(kept "")
set(renamed "")
foreach(name signature IN ZIP_LISTS stored demangled)
  set(keep FALSE)
  if(signature IN_LIST exported_signatures OR name IN_LIST needed_by_component)
    set(keep TRUE)
  endif()
  foreach(prefix IN LISTS exported_prefixes)
    if(name MATCHES "^${prefix}")
      set(keep TRUE)
    endif()
  endforeach()
  if(keep)
    string(APPEND kept "${name}\n")
  else()
    # As the compiler names its own clones of a function.
    string(APPEND renamed "${name} ${name}.kavrin\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.kept "${kept}")
file(WRITE ${OUTPUT}.renamed "${renamed}")

execute_process(
  COMMAND ${OBJCOPY} --keep-global-symbols=${OUTPUT}.kept --redefine-syms=${OUTPUT}.renamed
          --remove-section=.group ${linked} ${OUTPUT}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${linked})
