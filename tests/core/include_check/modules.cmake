# A two-module engine and a two-folder game for the include check's own test.
set(FB_DIRS_core "core")
set(FB_DEPS_core "")
set(FB_DIRS_render "render")
set(FB_DEPS_render "core")
set(FB_MODULES "core;render")
set(FB_GAME_REACH_base "")
set(FB_GAME_REACH_level "base")
set(FB_GAME_FOLDERS "base;level")
