#pragma once
// Scene-file names of the renderer's sprite and text enumerations that UI components expose
// as fields. They follow RenderTypes.cpp's names; the renderer's own components do not reflect
// these types, so the UI module owns their reflection names.

#include "platform/data/Reflect.h"
#include "platform/render/RenderTypes.h"

FB_ENUM_NAMES(engine::SpriteShape, {"Rect", 0}, {"RoundedRect", 1}, {"Circle", 2}, {"Ring", 3}, {"Coin", 4},
              {"Lock", 5}, {"Hand", 6}, {"ArrowLeft", 7}, {"ArrowRight", 8}, {"ArrowUp", 9}, {"ArrowDown", 10},
              {"SoundOn", 11}, {"SoundOff", 12}, {"Pause", 13}, {"Play", 14}, {"Shop", 15}, {"Settings", 16},
              {"Star", 17}, {"Trophy", 18})
FB_ENUM_NAMES(engine::FontStyle, {"Regular", 0}, {"Bold", 1})
FB_ENUM_NAMES(engine::TextAlignH, {"Left", 0}, {"Center", 1}, {"Right", 2})
FB_ENUM_NAMES(engine::TextAlignV, {"Top", 0}, {"Middle", 1}, {"Bottom", 2})
