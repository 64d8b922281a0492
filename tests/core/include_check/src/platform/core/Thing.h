#pragma once
#include <vector>
#include "Local.h"
#include "platform/core/Other.h"
#include "platform/render/Mesh.h"  // core does not build on render
