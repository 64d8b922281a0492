/*
 * Checks how lists of UI draws become vertices, indices and batches, and how the glyph atlas is
 * baked, saved and read back. The geometry tests fill canvases by hand, run Build on them and read
 * the result as four vertices and six indices per quad; fonts and an atlas are passed only where
 * text must appear. One atlas, baked once per process, serves the text tests and is the reference
 * for the disk tests. Those work in directories of their own, emptied at the start, so files from
 * an earlier run cannot decide the outcome.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Log.h"

#include "platform/core/CacheFile.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/UiGeometry.h"

namespace engine {
namespace {

// Everything not set here keeps UiDraw's defaults, and the tests count on those being visible and
// unclipped: a plain sprite has to yield one quad.
UiDraw Sprite(Rect r, SpriteShape s = SpriteShape::Rect) {
    UiDraw d;
    d.rect = r;
    d.shape = s;
    return d;
}

UiDraw Text(std::string s, Rect r) {
    UiDraw d;
    d.kind = UiDrawKind::Text;
    d.text = std::move(s);
    d.rect = r;
    return d;
}

// Baked on the first call and then shared, so the tests must treat it as read-only.
const FontAtlas& Atlas() {
    static FontAtlas atlas = [] {
        FontAtlas a;
        a.Bake(*DefaultFonts());
        return a;
    }();
    return atlas;
}

TEST(UiGeometry, SpriteQuadCoversItsRectWithAnEdgeMargin) {
    UiCanvas c;
    UiDraw d = Sprite({100, 200, 40, 20}, SpriteShape::RoundedRect);
    d.cornerRadius = 50;  // more than fits: clamped to half the shorter side
    d.color = {1, 0, 0, 0.5f};
    c.draws.push_back(d);
    UiGeometry g;
    g.Build({c}, nullptr, nullptr);
    ASSERT_EQ(g.quadCount(), 1);
    const auto& v = g.vertices();
    const float m = UiGeometry::kEdgeMargin;
    EXPECT_FLOAT_EQ(v[0].x, 100 - m);
    EXPECT_FLOAT_EQ(v[0].y, 200 - m);
    EXPECT_FLOAT_EQ(v[2].x, 140 + m);
    EXPECT_FLOAT_EQ(v[2].y, 220 + m);
    // Local coordinates start at the rect's centre: the left edge is 100 - 120 = -20, and the
    // margin pushes the quad further out. halfW below stays 20, so the margin enlarges the quad
    // but not the shape drawn in it.
    EXPECT_FLOAT_EQ(v[0].localX, -20 - m);
    EXPECT_FLOAT_EQ(v[0].halfW, 20);
    EXPECT_FLOAT_EQ(v[0].cornerRadius, 10);
    EXPECT_FLOAT_EQ(v[0].shape, static_cast<float>(SpriteShape::RoundedRect));
    EXPECT_FLOAT_EQ(v[0].a, 0.5f);
    // Two triangles share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(g.indices(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(UiGeometry, RotationTurnsTheCornersAboutTheCentre) {
    UiCanvas c;
    UiDraw d = Sprite({0, 0, 20, 20}, SpriteShape::ArrowRight);
    // Positive degrees turn counter-clockwise with y up, so an offset (x, y) from the centre
    // becomes (-y, x).
    d.rotationDeg = 90;
    c.draws.push_back(d);
    UiGeometry g;
    g.Build({c}, nullptr, nullptr);
    // The bottom-left corner (-e, -e) from the centre (10, 10) turns to (+e, -e).
    const float e = 10 + UiGeometry::kEdgeMargin;
    EXPECT_NEAR(g.vertices()[0].x, 10 + e, 1e-4);
    EXPECT_NEAR(g.vertices()[0].y, 10 - e, 1e-4);
    EXPECT_FLOAT_EQ(g.vertices()[0].localX, -e);  // the shape itself is evaluated unrotated
}

TEST(UiGeometry, InvisibleDrawsAreSkipped) {
    UiCanvas c;
    UiDraw transparent = Sprite({0, 0, 10, 10});
    transparent.color.a = 0;
    UiDraw empty = Sprite({0, 0, 0, 10});
    UiDraw clippedAway = Sprite({0, 0, 10, 10});
    clippedAway.clipped = true;
    clippedAway.clip = {0, 0, 0, 0};
    // The visible sprite comes last, so the single quad also shows that a skipped draw does not
    // end its canvas.
    c.draws = {transparent, empty, clippedAway, Sprite({0, 0, 10, 10})};
    UiGeometry g;
    g.Build({c}, nullptr, nullptr);
    EXPECT_EQ(g.quadCount(), 1);
    EXPECT_LT(g.vertices()[0].clipX0, -1e8f);  // unclipped draws carry an open clip
}

TEST(UiGeometry, TextMakesOneQuadPerVisibleGlyph) {
    UiCanvas c;
    UiDraw t = Text("Go on, tap!", {0, 0, 400, 100});
    t.clipped = true;
    // A clip is given as position and size, but vertices carry its edges: 10 + 30 = 40 and 20 + 40
    // = 60.
    t.clip = {10, 20, 30, 40};
    c.draws.push_back(t);
    UiGeometry g;
    g.Build({c}, DefaultFonts().get(), &Atlas());
    EXPECT_EQ(g.quadCount(), 9);  // 11 characters, 2 spaces
    for (const UiVertex& v : g.vertices()) {
        EXPECT_FLOAT_EQ(v.shape, UiGeometry::kTextShape);
        EXPECT_GE(v.u, 0);
        EXPECT_LE(v.v, 1);
        EXPECT_FLOAT_EQ(v.clipX1, 40);
        EXPECT_FLOAT_EQ(v.clipY1, 60);
    }
    // Without fonts the text is dropped, the sprites stay.
    c.draws.push_back(Sprite({0, 0, 5, 5}));
    // Building again replaces the earlier geometry; if it appended, the nine glyph quads would
    // still be counted.
    g.Build({c}, nullptr, nullptr);
    EXPECT_EQ(g.quadCount(), 1);
}

TEST(UiGeometry, OneBatchPerNonEmptyCanvasInOrder) {
    UiCanvas a, empty, b;
    a.size = {1280, 720};
    b.size = {800, 600};
    a.draws = {Sprite({0, 0, 1, 1}), Sprite({0, 0, 1, 1})};
    b.draws = {Sprite({0, 0, 1, 1})};
    UiGeometry g;
    g.Build({a, empty, b}, nullptr, nullptr);
    ASSERT_EQ(g.batches().size(), 2u);
    // Two sprites at six indices each make 12, which is also where the next canvas's indices
    // begin. The empty canvas leaves no batch, so a batch's position is not its canvas's position.
    EXPECT_EQ(g.batches()[0].indexCount, 12u);
    EXPECT_EQ(g.batches()[1].firstIndex, 12u);
    EXPECT_EQ(g.batches()[1].canvasSize, (Vector2{800, 600}));
}

TEST(UiGeometry, IconsGetTheirOwnBatchesInPaintingOrder) {
    UiCanvas c;
    c.draws = {Sprite({0, 0, 9, 9}, SpriteShape::RoundedRect), Sprite({0, 0, 9, 9}, SpriteShape::Coin),
               Sprite({0, 0, 9, 9}, SpriteShape::Coin),        Text("12", {0, 0, 99, 30}),
               Sprite({0, 0, 9, 9}, SpriteShape::Ring),        Sprite({0, 0, 9, 9}, SpriteShape::Lock)};
    UiGeometry g;
    g.Build({c}, DefaultFonts().get(), &Atlas());
    std::vector<std::pair<int, uint32_t>> runs;
    // Each run is a program and its number of quads. Only neighbours may merge: program 0 appears
    // twice because joining its runs across the coins would change what is painted over what.
    for (const UiBatch& b : g.batches()) runs.push_back({b.program, b.indexCount / 6});
    const int coin = static_cast<int>(SpriteShape::Coin), lock = static_cast<int>(SpriteShape::Lock);
    // Plain shapes and text share the plain variant: text and the ring join one batch.
    EXPECT_EQ(runs, (std::vector<std::pair<int, uint32_t>>{{0, 1}, {coin, 2}, {0, 3}, {lock, 1}}));
    EXPECT_EQ(UiGeometry::ProgramFor(SpriteShape::Circle), 0);
    EXPECT_EQ(UiGeometry::ProgramFor(SpriteShape::Settings), static_cast<int>(SpriteShape::Settings));
}

TEST(UiGeometry, AtlasHoldsEveryPrintableGlyphOfBothFaces) {
    const FontAtlas& a = Atlas();
    ASSERT_TRUE(a.baked());
    EXPECT_EQ(a.pixels().size(), static_cast<size_t>(a.width()) * a.height());
    for (int bold = 0; bold < 2; ++bold)
        for (int slot = 0; slot < FontFace::kSlotCount; ++slot) {
            const AtlasGlyph& g = a.Glyph(bold != 0, slot);
            // The space is the one slot with nothing to draw; even the box for missing characters
            // must have pixels.
            EXPECT_EQ(g.empty, slot == FontFace::SlotOf(' ')) << slot;
            if (g.empty) continue;
            EXPECT_LT(g.u0, g.u1);
            EXPECT_LT(g.v0, g.v1);
            EXPECT_LE(g.u1, 1.0f);
            EXPECT_LE(g.v1, 1.0f);
        }
    // Bold glyphs are their own: a bold 'W' is wider than a regular one.
    const int w = FontFace::SlotOf('W');
    EXPECT_GT(a.Glyph(true, w).x1 - a.Glyph(true, w).x0, a.Glyph(false, w).x1 - a.Glyph(false, w).x0);
}

// A second launch reads the atlas an earlier one saved; a saved file that is not whole is baked
// again (never drawn from) and written anew.
// Changes one byte of the first glyph record of a saved atlas and makes its checksum match.
void forge(const std::filesystem::path& file, size_t offset, unsigned char value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // These offsets mirror the saved layout: a 40-byte header with the checksum in its last 8
    // bytes, the glyph records of both faces, then the rest. A change to the format must be
    // repeated here.
    constexpr size_t kHeader = 40, kChecksumAt = 32;
    const size_t glyphs = 2 * FontFace::kSlotCount * sizeof(AtlasGlyph);
    ASSERT_GT(bytes.size(), kHeader + glyphs);
    bytes[kHeader + offset] = static_cast<char>(value);
    // The hash of the glyph records feeds the hash of what follows them, so the order of the two
    // calls matters.
    const uint64_t sum = Hash(bytes.data() + kHeader + glyphs, bytes.size() - kHeader - glyphs,
                              Hash(bytes.data() + kHeader, glyphs));
    std::memcpy(bytes.data() + kChecksumAt, &sum, sizeof sum);
    // A file stream needs a seek between reading and writing. The length is unchanged, so the old
    // bytes are fully overwritten.
    f.seekp(0);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(UiGeometry, SavedAtlasIsReadBackTheSameAndADamagedOneIsBakedAgain) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(FB_TEST_BINARY_DIR) / "atlas_cache";
    fs::remove_all(dir);
    const FontSet& fonts = *DefaultFonts();
    ASSERT_NE(fonts.sourceKey(), 0u);
    auto same = [](const FontAtlas& a, const FontAtlas& b) {
        // Height needs no check of its own, since equal widths and equal pixel counts fix it.
        if (a.pixels() != b.pixels() || a.width() != b.width()) return false;
        for (int slot = 0; slot < FontFace::kSlotCount; ++slot)
            if (std::memcmp(&a.Glyph(true, slot), &b.Glyph(true, slot), sizeof(AtlasGlyph)) != 0) return false;
        return true;
    };
    FontAtlas first;
    ASSERT_TRUE(first.BakeOrLoad(fonts, dir));
    EXPECT_TRUE(same(first, Atlas()));
    // Exactly one file may exist, which lets the next line pick it up without knowing its name.
    ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    const fs::path file = fs::directory_iterator(dir)->path();
    const uintmax_t size = fs::file_size(file);

    // The order matters little because each round must leave a whole file for the next. The
    // untouched first case is the control: it has to load without a new bake.
    const std::pair<const char*, std::function<void()>> damage[] = {
        {"as saved", [] {}},
        {"cut short", [&] { fs::resize_file(file, size - 1); }},
        {"a pixel changed", [&] {
             // Opening for both reading and writing keeps the contents; writing alone would
             // truncate the file. The size stays right here, so only the checksum can reveal the
             // change.
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-100, std::ios::end);
             f.put('\x7f');
         }},
        {"empty", [&] { fs::resize_file(file, 0); }},
        // Whole and checksummed, but forged: a flag byte that is no bool, then a quad far off.
        {"a glyph's flag forged", [&] { forge(file, offsetof(AtlasGlyph, empty), 2); }},
        {"a glyph's quad forged", [&] { forge(file, offsetof(AtlasGlyph, x1) + 3, 0x7f); }},
    };
    for (const auto& [what, apply] : damage) {
        SCOPED_TRACE(what);
        apply();
        LogCapture log;
        FontAtlas again;
        ASSERT_TRUE(again.BakeOrLoad(fonts, dir));
        EXPECT_TRUE(same(again, first));
        // Loading and baking both return true with the same atlas, so the log message is what
        // tells them apart.
        EXPECT_EQ(log.Contains("baking it again"), std::string(what) != "as saved");
        EXPECT_EQ(fs::file_size(file), size) << "written anew, whole";
    }
}

TEST(UiGeometry, ASavedAtlasIsOnlyReadByLoadSaved) {
    // What the build ships: read when there, never baked or written by the reader.
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(FB_TEST_BINARY_DIR) / "atlas_shipped";
    fs::remove_all(dir);
    const FontSet& fonts = *DefaultFonts();
    FontAtlas none;
    EXPECT_FALSE(none.LoadSaved(fonts, dir));
    EXPECT_FALSE(none.baked());
    // A failed read must not even create the directory.
    EXPECT_FALSE(fs::exists(dir));
    FontAtlas made;
    // The same directory now gets its file from BakeOrLoad, so LoadSaved is tested on what the
    // real writer produces.
    ASSERT_TRUE(made.BakeOrLoad(fonts, dir));
    FontAtlas read;
    ASSERT_TRUE(read.LoadSaved(fonts, dir));
    EXPECT_EQ(read.pixels(), made.pixels());
    EXPECT_EQ(read.height(), made.height());
}

}  // namespace
}  // namespace engine
