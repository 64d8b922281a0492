/*
 * Measures a label and emits its draw command. Both the reported size and the drawn size come from
 * fontSize or from BestFit, which searches whole sizes by measuring the text and remembers its
 * last answer. Draw adds nothing when there is nothing to show, and the UI service uses that to
 * list visible texts.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/render/RenderSubsystem.h"
#include "platform/render/TextLayout.h"

namespace engine {

FB_REGISTER_COMPONENT(Text)

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignH", &Text::alignH)
        .field("alignV", &Text::alignV)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize);
}

const FontFace* Text::face() const {
    // Fetched once and shared by all labels; the static pointer keeps the set alive behind the raw
    // face pointers handed out.
    static const std::shared_ptr<const FontSet> fonts = DefaultFonts();
    return fonts && fonts->loaded() ? fonts->Face(font == FontStyle::Bold) : nullptr;
}

Vector2 Text::Measure(std::string_view s, float size, float wrapWidth) const {
    const FontFace* f = face();
    // The negated test also turns away a NaN size.
    if (!f || !(size > 0) || !std::isfinite(size)) return {};
    return MeasureText(*f, s, size, wrapWidth, lineSpacing);
}

float Text::FittedSize() const {
    const RectTransform* rt = rectTransform();
    if (!bestFit || !rt) return fontSize;
    return BestFit(rt->size());
}

Vector2 Text::PreferredSize() const {
    const RectTransform* rt = rectTransform();
    float wrapWidth = wrap && rt ? rt->size().x : 0.0f;
    return Measure(text, FittedSize(), wrapWidth);
}

float Text::BestFit(Vector2 box) const {
    FitKey key{text, box, font, wrap, lineSpacing, minSize, maxSize};
    // A negative fitSize_ means no answer is stored yet. The key holds the label's own inputs to
    // the search, so changing one of them forces a new search.
    if (fitSize_ >= 0 && key == fitKey_) return fitSize_;
    float lo = std::ceil(std::max(minSize, 1.0f));
    // Taking the larger of maxSize and lo keeps hi from falling below lo when maxSize is under
    // minSize.
    float hi = std::floor(std::max(maxSize, lo));
    auto fits = [&](float size) {
        Vector2 m = Measure(text, size, wrap ? box.x : 0.0f);
        const float slack = 0.01f;  // measured widths are sums of floats
        return m.x <= box.x + slack && m.y <= box.y + slack;
    };
    float best = lo;
    // Bigger text never fits better, so the largest fitting size is found by bisection.
    if (fits(hi)) {
        best = hi;
    } else {
        // Here hi is known not to fit, and lo is the answer so far. From 10..40 with 17 the
        // largest fit: 25 fails, 17 fits, then 21, 19 and 18 fail, leaving 17.
        while (hi - lo > 0.5f) {
            float mid = std::floor((lo + hi) * 0.5f);
            // Between neighbours such as 17 and 18 the floored middle is lo itself, and the loop
            // would never end without this break.
            if (mid <= lo) break;
            if (fits(mid)) lo = mid;
            else hi = mid;
        }
        best = lo;
    }
    fitKey_ = std::move(key);
    fitSize_ = best;
    return best;
}

void Text::Draw(const RectTransform& rt, const UiDrawState& state, std::vector<UiDraw>& out) const {
    if (text.empty()) return;
    UiDraw d;
    float rotation = 0, scale = 1;
    Rect local = rt.rect();
    if (!Place(state.toCanvas, local, d.rect, rotation, scale)) return;
    d.kind = UiDrawKind::Text;
    d.color = DrawColor(state);
    if (d.color.a <= 0) return;
    d.text = text;
    d.style.font = font;
    // The fit is found in the element's own units and scaled afterwards, so a best size of 20 at
    // scale 0.5 is drawn at 10.
    d.style.size = (bestFit ? BestFit({local.width, local.height}) : fontSize) * scale;
    d.style.alignH = alignH;
    d.style.alignV = alignV;
    d.style.wrap = wrap;
    d.style.lineSpacing = lineSpacing;
    d.clipped = state.clipped;
    d.clip = state.clip;
    if (!(d.style.size > 0)) return;
    out.push_back(std::move(d));
}

}  // namespace engine
