# The web build's programs, from the same objects as the desktop's:
#   freezebrawl.html/.js/.wasm/.data   the game in a browser page (tools/web/shell.html), its
#                                      assets and fonts packed into the .data it downloads
#   freezebrawl-node.js/.wasm          the headless runner under node, on the real file system,
#                                      for comparing dumps with the native build (and
#   freezebrawl-examples-node.js       the same with the example components, as on the desktop)
set(FB_WEB_DIR ${CMAKE_SOURCE_DIR}/tools/web)
set(FB_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(fb_web_common
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1
    "-sEXPORTED_RUNTIME_METHODS=['FS']")

# The page's frame loop outlives main(); the node program ends with its exit code.
target_link_options(freezebrawl PRIVATE ${fb_web_common} -sEXIT_RUNTIME=0
    -sENVIRONMENT=web -sMINIFY_HTML=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    -sFORCE_FILESYSTEM=1 "-sEXPORTED_FUNCTIONS=['_main','_fb_page_hidden','_fb_page_shown']"
    "SHELL:--shell-file ${FB_WEB_DIR}/shell.html" "SHELL:--pre-js ${FB_WEB_DIR}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/examples"
    "SHELL:--preload-file ${FB_FONT_DIR}/DejaVuSans.ttf@${FB_FONT_DIR}/DejaVuSans.ttf"
    "SHELL:--preload-file ${FB_FONT_DIR}/DejaVuSans-Bold.ttf@${FB_FONT_DIR}/DejaVuSans-Bold.ttf"
    # The glyph atlas the build baked, where the game looks for a shipped one: a first visit
    # bakes nothing.
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/font-atlas@${CMAKE_BINARY_DIR}/font-atlas"
    "SHELL:--exclude-file ${CMAKE_BINARY_DIR}/font-atlas/baked.stamp")
set_target_properties(freezebrawl PROPERTIES SUFFIX ".html"
    LINK_DEPENDS "${FB_WEB_DIR}/shell.html;${FB_WEB_DIR}/pre.js;${CMAKE_BINARY_DIR}/font-atlas/baked.stamp")

# The atlas bake (tools/atlas) runs under node at build time, on the real file system.
target_link_options(fb_bake_font_atlas PRIVATE ${fb_web_common} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -O1)

add_executable(freezebrawl-node src/main.cpp)
fb_link_modules(freezebrawl-node ALL)
# The node programs are for checks only: their link skips Binaryen's full optimisation (a
# minute of CPU each), the code itself is compiled as for the page.
target_link_options(freezebrawl-node PRIVATE ${fb_web_common} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -O1)
set_target_properties(freezebrawl-node PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The examples' program under node too (frame-flow.jsonl plays an example scene).
file(GLOB fb_example_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/examples/*.cpp)
add_library(examples STATIC ${fb_example_sources})
add_dependencies(examples fb_check_includes)
add_executable(freezebrawl-examples-node src/main.cpp)
fb_link_modules(freezebrawl-examples-node game examples)
target_link_options(freezebrawl-examples-node PRIVATE ${fb_web_common} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -O1)
set_target_properties(freezebrawl-examples-node PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
