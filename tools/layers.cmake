# The layer table and the check that holds every #include of the program's own code to it.
# Included by the top CMakeLists.txt (for the folders to watch); run as a script it checks:
#   cmake -DKX_ROOT=<source folder> -P tools/layers.cmake
# Every header is included by its path from the source folder, and all libraries see that
# folder, so only this check stops a low layer from including a higher one.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# One row per layer, lowest first: its name, the path prefix of its files, and what it may use.
# A file belongs to the layer with the longest matching prefix. "May use" names layers (and,
# through them, whatever those may use), single headers of a layer, "Qt" for <Q...> includes,
# "std" for nothing but the system's headers, or "*" for everything.
set(KX_LAYER_TABLE [[
res             res/                std
platform        platform/           res
platform/qt     platform/qt/        Qt platform
editor/colors   editor/colors/      std
editor/buffer   editor/buffer/      res platform/Geometry.h platform/CmdTarget.h platform/Forward.h platform/ViewNotify.h platform/Utf8.h
z80/bytes       z80/ByteRules.h     std
z80/parser      z80/LineParser.     editor/colors z80/bytes z80/Dialect.h
z80             z80/                editor/buffer editor/colors z80/parser z80/bytes
editor/view     editor/view/        editor/buffer platform res editor/colors z80/bytes
editor/edit     editor/edit/        editor/view
editor/dialogs  editor/dialogs/     editor/view editor/edit platform
editor/search   editor/search/      editor/view editor/buffer platform
asmview         asmview/            editor/edit z80
app             app/                *
]])

# Parses the table into KX_LAYERS (names in order), KX_LAYER_PREFIX_<name> and
# KX_LAYER_USES_<name>, and KX_LAYER_FOLDERS: the top folders holding layer files.
macro(kx_read_layer_table)
  set(KX_LAYERS "")
  set(KX_LAYER_FOLDERS "")
  string(REPLACE "\n" ";" _kx_rows "${KX_LAYER_TABLE}")
  foreach(_kx_row IN LISTS _kx_rows)
    string(STRIP "${_kx_row}" _kx_row)
    if(_kx_row STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" _kx_fields "${_kx_row}")
    list(POP_FRONT _kx_fields _kx_name _kx_prefix)
    list(APPEND KX_LAYERS ${_kx_name})
    set(KX_LAYER_PREFIX_${_kx_name} ${_kx_prefix})
    set(KX_LAYER_USES_${_kx_name} ${_kx_fields})
    string(REGEX REPLACE "/.*" "" _kx_top "${_kx_prefix}")
    list(APPEND KX_LAYER_FOLDERS ${_kx_top})
  endforeach()
  list(REMOVE_DUPLICATES KX_LAYER_FOLDERS)
endmacro()

# The layer of a path from the source folder, or "" when it is in none.
function(kx_layer_of path out)
  set(best "")
  set(bestLength 0)
  foreach(name IN LISTS KX_LAYERS)
    set(prefix ${KX_LAYER_PREFIX_${name}})
    string(LENGTH "${prefix}" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL prefix AND length GREATER bestLength)
      set(best ${name})
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# What a layer may use, followed through the layers it names: KX_ALLOWED_<name> (layers,
# "Qt" or "*") and KX_ALLOWED_FILES_<name> (single headers).
function(kx_close_layer name)
  set(layers "")
  set(files "")
  set(pending ${KX_LAYER_USES_${name}})
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "\\.h$")
      list(APPEND files ${item})
    elseif(NOT item STREQUAL "std" AND NOT item IN_LIST layers)
      list(APPEND layers ${item})
      if(DEFINED KX_LAYER_USES_${item})
        list(APPEND pending ${KX_LAYER_USES_${item}})
      endif()
    endif()
  endwhile()
  set(KX_ALLOWED_${name} "${layers}" PARENT_SCOPE)
  set(KX_ALLOWED_FILES_${name} "${files}" PARENT_SCOPE)
endfunction()

# Checks every .h and .cpp under the layer folders of root; prints one line per forbidden
# include and fails when there is any.
function(kx_check_layers root)
  foreach(name IN LISTS KX_LAYERS)
    kx_close_layer(${name})
  endforeach()
  set(sources "")
  foreach(top IN LISTS KX_LAYER_FOLDERS)
    file(GLOB_RECURSE found RELATIVE "${root}" "${root}/${top}/*.h" "${root}/${top}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  list(SORT sources)

  set(nErrors 0)
  foreach(source IN LISTS sources)
    kx_layer_of("${source}" layer)
    if(layer STREQUAL "")
      continue()
    endif()
    if("*" IN_LIST KX_ALLOWED_${layer})
      continue()
    endif()
    get_filename_component(folder "${source}" DIRECTORY)
    file(STRINGS "${root}/${source}" lines)
    set(nLine 0)
    foreach(text IN LISTS lines)
      math(EXPR nLine "${nLine} + 1")
      if(NOT text MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_2}")
      if(CMAKE_MATCH_1 STREQUAL "<")
        # System and library headers are anyone's, except Qt's.
        if(NOT included MATCHES "^Q" OR "Qt" IN_LIST KX_ALLOWED_${layer})
          continue()
        endif()
        set(target "from Qt")
      else()
        # A path beside the including file is read as the path of the file it names.
        if(EXISTS "${root}/${folder}/${included}")
          get_filename_component(resolved "${root}/${folder}/${included}" ABSOLUTE)
          file(RELATIVE_PATH included "${root}" "${resolved}")
        endif()
        if(included IN_LIST KX_ALLOWED_FILES_${layer})
          continue()
        endif()
        kx_layer_of("${included}" target)
        if(target STREQUAL "")
          set(target "outside every layer")
        elseif(target STREQUAL layer OR target IN_LIST KX_ALLOWED_${layer})
          continue()
        else()
          set(target "from layer ${target}")
        endif()
      endif()
      message("${source}:${nLine}: error: layer ${layer} may not include \"${included}\" ${target}")
      math(EXPR nErrors "${nErrors} + 1")
    endforeach()
  endforeach()
  if(nErrors GREATER 0)
    message(FATAL_ERROR "${nErrors} include(s) break the layer table in tools/layers.cmake")
  endif()
endfunction()

kx_read_layer_table()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT KX_ROOT)
    message(FATAL_ERROR "usage: cmake -DKX_ROOT=<source folder> -P tools/layers.cmake")
  endif()
  kx_check_layers("${KX_ROOT}")
endif()
