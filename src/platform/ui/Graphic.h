#pragma once
// Base of everything a canvas draws (Image, Text). A graphic draws while its component is
// enabled and its object is active, in hierarchy order (parents below children, earlier
// siblings below later ones); its colour's alpha is multiplied by the CanvasGroups above it.
// With raycastTarget it is a touch target over its whole rectangle.

#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Where a graphic is drawn this frame, worked out by the canvas walk.
struct UiDrawState {
    Matrix4x4 toCanvas;  // the element's local space to canvas pixels (origin bottom-left)
    float alpha = 1.0f;  // CanvasGroup alphas above
    bool clipped = false;
    Rect clip;           // canvas pixels, when clipped
};

class Graphic : public Component {
    FB_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    static void describe(TypeBuilder<Graphic>& t);

    // Null when the object has a plain transform (a graphic then draws nothing).
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

    // Multiplies the colour when drawn; the Selectable (button, slider...) that uses this
    // graphic sets it to show its state. Not saved in scene files.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Appends this graphic's draws.
    virtual void Draw(const RectTransform& rt, const UiDrawState& state, std::vector<UiDraw>& out) const = 0;
    // True when a touch at the screen point lands on this graphic (its rectangle by default).
    virtual bool HitTest(Vector2 screenPoint) const;

    // Places a local rectangle on the canvas: the unrotated rectangle about its centre, its
    // rotation (degrees, counter-clockwise) and the scale from local units to canvas pixels.
    // False when it has no area.
    static bool Place(const Matrix4x4& toCanvas, Rect local, Rect& onCanvas, float& rotationDeg, float& scale);

protected:
    // The colour drawn: colour x tint, alpha x the groups' alpha.
    Color DrawColor(const UiDrawState& state) const;

private:
    Color tint_ = Color::white();
};

}  // namespace engine
