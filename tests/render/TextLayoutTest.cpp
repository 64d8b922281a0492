#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/TextLayout.h"

namespace engine {
namespace {

const FontFace& Regular() { return *DefaultFonts()->Face(false); }
const FontFace& Bold() { return *DefaultFonts()->Face(true); }

// Width of a single line as the sum of advances and kerning: the layout must agree with it.
float Expected(const FontFace& f, std::string_view s, float size) {
    float w = 0;
    int prev = -1;
    for (char c : s) {
        int slot = FontFace::SlotOf(c);
        if (prev >= 0) w += f.Kerning(prev, slot);
        w += f.Advance(slot);
        prev = slot;
    }
    return w * f.ScaleForSize(size);
}

TEST(TextLayout, FontsLoadFromTheSystem) {
    ASSERT_TRUE(DefaultFonts()->loaded());
    EXPECT_NE(DefaultFonts()->Face(true), DefaultFonts()->Face(false));
}

TEST(TextLayout, MeasuresLinesFromTheFontMetrics) {
    const FontFace& f = Regular();
    const float lineH = f.LineHeight() * f.ScaleForSize(20);
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"Coins", Expected(f, "Coins", 20), 1},
        {"AV", Expected(f, "AV", 20), 1},  // kerned pair
        {"Tap\nto play", Expected(f, "to play", 20), 2},
        {"a\n\nb", std::max(Expected(f, "a", 20), Expected(f, "b", 20)), 3},
        {"end\n", Expected(f, "end", 20), 2},
    };
    for (const Case& c : cases) {
        Vector2 m = MeasureText(f, c.text, 20);
        EXPECT_NEAR(m.x, c.width, 1e-3) << c.text;
        EXPECT_NEAR(m.y, c.lines * lineH, 1e-3) << c.text;
    }
    EXPECT_LT(Expected(f, "AV", 20), (f.Advance(FontFace::SlotOf('A')) + f.Advance(FontFace::SlotOf('V'))) *
                                         f.ScaleForSize(20));
}

TEST(TextLayout, ScalesWithSizeAndBoldIsWider) {
    Vector2 a = MeasureText(Regular(), "Shop", 10), b = MeasureText(Regular(), "Shop", 40);
    EXPECT_NEAR(b.x, a.x * 4, 1e-3);
    EXPECT_NEAR(b.y, a.y * 4, 1e-3);
    EXPECT_GT(MeasureText(Bold(), "Shop", 10).x, a.x);
    EXPECT_EQ(MeasureText(Regular(), "Shop", 0).x, 0);
    EXPECT_NEAR(MeasureText(Regular(), "Shop", 10, 0, 1.5f).y, a.y * 1.5f, 1e-3);
    // By style, through the font set the UI uses; an empty set measures nothing.
    TextStyle bold;
    bold.font = FontStyle::Bold;
    bold.size = 10;
    bold.lineSpacing = 2;
    Vector2 s = MeasureText(*DefaultFonts(), "Shop", bold);
    EXPECT_EQ(s.x, MeasureText(Bold(), "Shop", 10).x);
    EXPECT_NEAR(s.y, MeasureText(Bold(), "Shop", 10).y * 2, 1e-3);
    EXPECT_EQ(MeasureText(FontSet{}, "Shop", bold), (Vector2{}));
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    const FontFace& f = Regular();
    const float size = 20, lineH = f.LineHeight() * f.ScaleForSize(size);
    const float two = Expected(f, "one two", size);
    struct Case {
        const char* text;
        float wrap;
        int lines;
    };
    const Case cases[] = {
        {"one two three", two + 0.5f, 2},        // "one two" / "three"
        {"one two three", 1e6f, 1},
        {"one   two", Expected(f, "one", size) + 1, 2},  // runs of spaces vanish at the break
        {"Supercalifragilistic", Expected(f, "Super", size) + 0.1f, 4},
        {"x", 0.5f, 1},                          // a character wider than the box still shows
        {"a b\nc", 1e6f, 2},
    };
    for (const Case& c : cases) {
        Vector2 m = MeasureText(f, c.text, size, c.wrap);
        EXPECT_NEAR(m.y, c.lines * lineH, 1e-3) << c.text;
        if (c.lines > 1 && c.wrap < 1e5f) {
            EXPECT_LE(m.x, c.wrap) << c.text;
        }
    }
    // Wrapped lines carry no trailing space: "one two" fits exactly.
    TextStyle style;
    style.size = size;
    style.wrap = true;
    TextLayout out;
    LayoutText(f, "one two three", style, {0, 0, two + 0.5f, 100}, out);
    ASSERT_EQ(out.lineWidths.size(), 2u);
    EXPECT_NEAR(out.lineWidths[0], two, 1e-3);
    EXPECT_NEAR(out.lineWidths[1], Expected(f, "three", size), 1e-3);
}

TEST(TextLayout, AlignsInsideTheBox) {
    const FontFace& f = Regular();
    TextStyle style;
    style.size = 30;
    const Rect box{100, 50, 400, 200};
    const float w = Expected(f, "Hi", 30);
    const float lineH = f.LineHeight() * f.ScaleForSize(30);
    struct Case {
        TextAlignH h;
        TextAlignV v;
        float x;         // pen x of the first glyph
        float blockTop;  // top of the line box
    };
    const Case cases[] = {
        {TextAlignH::Left, TextAlignV::Top, 100, 250},
        {TextAlignH::Center, TextAlignV::Middle, 100 + (400 - w) / 2, 150 + lineH / 2},
        {TextAlignH::Right, TextAlignV::Bottom, 500 - w, 50 + lineH},
    };
    TextLayout out;
    for (const Case& c : cases) {
        style.alignH = c.h;
        style.alignV = c.v;
        LayoutText(f, "Hi", style, box, out);
        ASSERT_EQ(out.glyphs.size(), 2u);
        EXPECT_NEAR(out.glyphs[0].origin.x, c.x, 1e-3);
        // The baseline sits an ascent (plus half the line gap) below the top of the line.
        float baseline = c.blockTop - (f.ascent() + f.lineGap() * 0.5f) * f.ScaleForSize(30);
        EXPECT_NEAR(out.glyphs[0].origin.y, baseline, 1e-3);
    }
}

TEST(TextLayout, UnknownCharactersShowOneBoxEach) {
    const FontFace& f = Regular();
    TextStyle style;
    TextLayout out;
    // "é" (2 bytes), "€" (3 bytes), a stray continuation byte, a truncated sequence at the end.
    LayoutText(f, "a\xC3\xA9" "b\xE2\x82\xAC\x80" "c\xE2", style, {0, 0, 500, 100}, out);
    std::vector<int> slots;
    for (const PlacedGlyph& g : out.glyphs) slots.push_back(g.slot);
    const int box = FontFace::kMissingSlot;
    EXPECT_EQ(slots, (std::vector<int>{FontFace::SlotOf('a'), box, FontFace::SlotOf('b'), box, box,
                                       FontFace::SlotOf('c'), box}));
    // The middle dot is a glyph of its own (the HUD's "LEVEL 4 \xC2\xB7 2/3"), with room of its own.
    LayoutText(f, "4\xC2\xB7" "2", style, {0, 0, 500, 100}, out);
    ASSERT_EQ(out.glyphs.size(), 3u);
    EXPECT_EQ(out.glyphs[1].slot, FontFace::kMiddleDotSlot);
    EXPECT_GT(f.Advance(FontFace::kMiddleDotSlot), 0.0f);
    // Tabs are spaces (no glyph), carriage returns take no room.
    EXPECT_NEAR(MeasureText(f, "a\tb", 20).x, MeasureText(f, "a b", 20).x, 1e-3);
    EXPECT_NEAR(MeasureText(f, "ab\r", 20).x, MeasureText(f, "ab", 20).x, 1e-3);
}

TEST(TextLayout, MissingOrBrokenFontsAreReportedNotFatal) {
    LogCapture log;
    EXPECT_EQ(FontFace::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(FontFace::FromMemory({1, 2, 3}, "tiny"), nullptr);
    EXPECT_EQ(FontFace::FromMemory(std::vector<unsigned char>(4096, 0), "zeros"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains("zeros"));
    FontSet set;
    EXPECT_FALSE(set.Load("/nonexistent/a.ttf", FontSet::kBoldPath));
    ASSERT_TRUE(set.loaded());  // the bold face stands in for the missing regular one
    EXPECT_EQ(set.Face(false), set.Face(true));
}

}  // namespace
}  // namespace engine
