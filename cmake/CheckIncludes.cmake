# Include check, run as a build step (cmake -P):
#   cmake -DFB_SOURCE=src -DFB_TABLE=fb_modules.cmake [-DFB_STAMP=file] -P CheckIncludes.cmake
# Every file under src/platform/<folder>/ belongs to the module that lists <folder>. It may
# include its own module and the modules that module declares (DEPS), never another engine
# module and never a game folder ("input/..." is the game's input folder, "platform/input/..."
# the engine's). Each fault is printed with the file and the line; any fault fails the build.

cmake_minimum_required(VERSION 3.25)
include(${FB_TABLE})

set(faults 0)
foreach(module IN LISTS FB_MODULES)
  set(allowed ${module} ${FB_DEPS_${module}})
  foreach(dir IN LISTS FB_DIRS_${module})
    file(GLOB_RECURSE files ${FB_SOURCE}/platform/${dir}/*.h ${FB_SOURCE}/platform/${dir}/*.cpp)
    foreach(file IN LISTS files)
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
        string(REGEX MATCH "^[^/]+" top "${path}")
        file(RELATIVE_PATH rel ${FB_SOURCE}/.. ${file})
        if(top IN_LIST FB_GAME_FOLDERS AND NOT path STREQUAL top)
          message("${rel}: includes the game's \"${path}\"; the engine never depends on the game")
          math(EXPR faults "${faults} + 1")
        elseif(top STREQUAL "platform")
          string(REGEX REPLACE "^platform/([^/]+)/.*" "\\1" folder "${path}")
          set(owner "")
          foreach(m IN LISTS FB_MODULES)
            if(folder IN_LIST FB_DIRS_${m})
              set(owner ${m})
            endif()
          endforeach()
          if(owner AND NOT owner IN_LIST allowed)
            message("${rel}: includes \"${path}\" of module ${owner}, which module ${module} does not declare (DEPS in src/platform/${dir}/CMakeLists.txt)")
            math(EXPR faults "${faults} + 1")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include fault(s) in src/platform")
endif()
if(FB_STAMP)
  file(TOUCH ${FB_STAMP})
endif()
