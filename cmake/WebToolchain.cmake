# The web build's toolchain: Emscripten's own, found beside the emcc on PATH, plus what CMake
# 3.25 lacks for it. Used by tools/web/build.sh:
#   cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/WebToolchain.cmake -DFB_WEB_PREFIX=<deps>
find_program(FB_EMCC emcc REQUIRED)
get_filename_component(FB_EMCC_REAL "${FB_EMCC}" REALPATH)
get_filename_component(FB_EMSCRIPTEN_ROOT "${FB_EMCC_REAL}" DIRECTORY)
include("${FB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
# Programs the build runs (the glyph atlas bake) run under node; node 20's own fetch confuses
# this Emscripten's loader.
find_program(FB_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${FB_NODE};--no-experimental-fetch")

# Modules are linked whole (their components register from static initialisers); wasm-ld
# knows the flags, CMake 3.25 has no WHOLE_ARCHIVE feature for this platform.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The libraries tools/web/deps.sh built are the only ones a web build finds.
if(FB_WEB_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${FB_WEB_PREFIX}")
endif()
