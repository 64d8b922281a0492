#pragma once
// Scene-file names of the render enumerations, for reflection.

#include "platform/data/Reflect.h"
#include "platform/render/RenderTypes.h"

FB_ENUM_NAMES(engine::MeshKind, {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Cone", 4}, {"Plane", 5},
              {"Quad", 6})
FB_ENUM_NAMES(engine::SkyLook, {"Day", 0}, {"Clouds", 1}, {"Sunset", 2}, {"Night", 3})
