#pragma once
// A picture for the HUD, drawn with the UI's built-in vector shapes: which shape, in which
// colour. Units carry one as their portrait; an Image shows it with ShowOn.

#include "platform/core/World.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Image.h"

namespace game {

struct PortraitSprite {
    FB_RECORD(PortraitSprite)

    engine::SpriteShape shape = engine::SpriteShape::Circle;
    engine::Color color = engine::Color::white();

    void ShowOn(engine::Image& image) const {
        image.shape = shape;
        image.color = color;
    }

    static void describe(engine::TypeBuilder<PortraitSprite>& t);
};

}  // namespace game
