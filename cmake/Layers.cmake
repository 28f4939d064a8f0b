# The layer rules, in one table. The build reads it to give each library its sources
# and include roots; the layering test reads it to check every #include line.
#
# sr_layer(NAME DIRS folder... MAY layer-or-library...)
#   A file belongs to the layer whose folder is the longest prefix of its path, so
#   src/platform/gl/ is the GL backend and the rest of src/platform/ is the platform.
#   MAY lists what the layer's files may include besides the standard library and
#   the system: other layers, and third-party libraries (below). "*" is anything.
# sr_library(NAME HEADERS prefix...)
#   A third-party library, known by the names of its headers (a prefix: "SDL" is
#   SDL.h and SDL_video.h). Its include folders are given only to layers that may
#   include it.

set(SR_LAYERS "")
set(SR_LIBRARIES "")

macro(sr_layer name)
  cmake_parse_arguments(_srl "" "" "DIRS;MAY" ${ARGN})
  list(APPEND SR_LAYERS ${name})
  set(SR_LAYER_${name}_DIRS ${_srl_DIRS})
  set(SR_LAYER_${name}_MAY ${_srl_MAY})
endmacro()

macro(sr_library name)
  cmake_parse_arguments(_srl "" "" "HEADERS" ${ARGN})
  list(APPEND SR_LIBRARIES ${name})
  set(SR_LIBRARY_${name}_HEADERS ${_srl_HEADERS})
endmacro()

# The engine facilities components use, behind short interfaces.
sr_layer(platform DIRS src/platform               MAY platform)
# Backends: each turns the platform's interfaces into one library's calls.
sr_layer(bullet   DIRS src/platform/bullet        MAY bullet platform Bullet)
# The GL UI painter lays text out with the text backend's fonts and glyph atlas.
sr_layer(gl       DIRS src/platform/gl            MAY gl text platform epoxy stb)
sr_layer(openal   DIRS src/platform/openal        MAY openal platform OpenAL)
# The window owns the GL context, made current through epoxy.
sr_layer(sdl      DIRS src/platform/sdl           MAY sdl platform SDL2 epoxy)
sr_layer(sqlite   DIRS src/platform/sqlite        MAY sqlite platform SQLite3)
sr_layer(text     DIRS src/platform/text          MAY text platform FreeType)
# The game's components, and the content that builds the scene from them.
sr_layer(game     DIRS src/state src/race src/vehicle src/camera src/garage src/menu src/ads
                  MAY game platform)
sr_layer(content  DIRS src/content                MAY content game platform)
# main(): the only place that picks and wires the backends.
sr_layer(app      DIRS src/app
                  MAY app content game platform bullet gl openal sdl sqlite text)
sr_layer(tests    DIRS tests bench                MAY *)

sr_library(Bullet   HEADERS btBullet BulletCollision/ BulletDynamics/ LinearMath/ BulletSoftBody/ bullet/)
sr_library(epoxy    HEADERS epoxy/ GL/ EGL/ KHR/)
sr_library(stb      HEADERS stb_ stb/)
sr_library(OpenAL   HEADERS AL/)
sr_library(SDL2     HEADERS SDL SDL2/)
sr_library(SQLite3  HEADERS sqlite3)
# FT_FREETYPE_H and the like are macros naming FreeType's headers.
sr_library(FreeType HEADERS ft2build.h freetype/ FT_)

# The layer a path (relative to the source folder) belongs to, or "" for none.
function(sr_layer_of path out)
  set(best "")
  set(best_len 0)
  foreach(layer IN LISTS SR_LAYERS)
    foreach(dir IN LISTS SR_LAYER_${layer}_DIRS)
      string(LENGTH "${dir}/" len)
      string(SUBSTRING "${path}" 0 ${len} head)
      if(head STREQUAL "${dir}/" AND len GREATER best_len)
        set(best ${layer})
        set(best_len ${len})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The third-party library a header name (as written in #include) belongs to, or "".
function(sr_library_of header out)
  foreach(lib IN LISTS SR_LIBRARIES)
    foreach(prefix IN LISTS SR_LIBRARY_${lib}_HEADERS)
      string(LENGTH "${prefix}" len)
      string(SUBSTRING "${header}" 0 ${len} head)
      if(head STREQUAL prefix)
        set(${out} ${lib} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The files of a layer under ${root} whose names match the globs (e.g. *.cpp), as
# absolute paths; CONFIGURE_DEPENDS so a new file re-runs the configure step.
function(sr_layer_files layer root out)
  set(files "")
  foreach(dir IN LISTS SR_LAYER_${layer}_DIRS)
    set(globs "")
    foreach(pattern IN LISTS ARGN)
      list(APPEND globs "${root}/${dir}/${pattern}")
    endforeach()
    if(CMAKE_SCRIPT_MODE_FILE)
      file(GLOB_RECURSE found ${globs})
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
    endif()
    foreach(f IN LISTS found)
      file(RELATIVE_PATH rel "${root}" "${f}")
      sr_layer_of("${rel}" owner)
      if(owner STREQUAL layer)
        list(APPEND files "${f}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
