/*
 * Builds one texture of signed-distance glyph images for the regular and bold faces, with a table
 * saying where each glyph lies in it and how its quad sits around the pen. Baking renders the
 * glyphs on several threads, packs them in rows and fills the pixels and the table. Because that
 * is slow, the result can be kept in a cache file named by a hash of the fonts and bake settings.
 * Loading checks such a file completely before the atlas takes it over, and a missing or rejected
 * file leads BakeOrLoad back to baking.
 */
#include "platform/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/core/CacheFile.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace engine {
namespace {

// One glyph's distance image as stb returns it, held from the threaded bake until it is copied
// into the atlas. Data stays null for a glyph without an outline, such as a space.
struct Bitmap {
    unsigned char* data = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
};

}  // namespace

bool FontAtlas::Bake(const FontSet& fonts) {
    if (!fonts.loaded()) {
        LogWarning("render", "font atlas: no font loaded");
        return false;
    }
    const FontFace* faces[2] = {fonts.Face(false), fonts.Face(true)};
    // When both styles share one face it is baked once, and its glyphs are entered in both tables
    // below.
    const int faceCount = faces[1] == faces[0] ? 1 : 2;

    // Distance glyphs cost far more than plain ones; the glyphs are independent, so they are
    // made on several threads (stb only reads the font data).
    std::vector<Bitmap> bitmaps(static_cast<size_t>(faceCount) * FontFace::kSlotCount);
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    const size_t threads = kHasThreads ? std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8) : 1;
    // Interleaved so the costly glyphs ('@', 'W') spread over all threads.
    auto bakeEvery = [&](size_t first) {
        // With 4 threads, the one starting at 1 makes glyphs 1, 5, 9 and so on. No two threads
        // write the same element and the vector is not resized meanwhile, so no lock is needed.
        for (size_t i = first; i < bitmaps.size(); i += threads) {
            const FontFace* face = faces[i / FontFace::kSlotCount];
            const int slot = static_cast<int>(i % FontFace::kSlotCount);
            auto* info = static_cast<const stbtt_fontinfo*>(face->fontInfo());
            Bitmap& b = bitmaps[i];
            b.data = stbtt_GetGlyphSDF(info, face->ScaleForSize(static_cast<float>(kBakeSize)), face->GlyphIndex(slot),
                                       kPadding, static_cast<unsigned char>(kOnEdge), kDistScale, &b.w, &b.h, &b.xoff,
                                       &b.yoff);
        }
    };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(bakeEvery, t);
    // The calling thread takes share 0 itself. All workers must be joined before the bitmaps are
    // read.
    bakeEvery(0);
    for (std::thread& w : workers) w.join();

    // Shelf packing in rows of a fixed-width atlas; one texel of gap keeps filtering clean.
    constexpr int kWidth = 512;
    int x = 1, y = 1, rowHeight = 0;
    std::vector<std::array<int, 2>> places(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (!b.data) continue;
        // At x = 500 a glyph 20 wide would need 521 columns, so it starts a new row at x = 1,
        // below the tallest glyph of the finished row.
        if (x + b.w + 1 > kWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        places[i] = {x, y};
        x += b.w + 1;
        rowHeight = std::max(rowHeight, b.h);
    }
    width_ = kWidth;
    // The height must be final before the loop below, which divides the v coordinates by it.
    height_ = y + rowHeight + 1;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);

    for (int f = 0; f < 2; ++f)
        for (auto& g : glyphs_[f]) g = AtlasGlyph{};
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        Bitmap& b = bitmaps[i];
        if (!b.data) continue;
        for (int row = 0; row < b.h; ++row)
            std::memcpy(&pixels_[static_cast<size_t>(places[i][1] + row) * width_ + places[i][0]],
                        b.data + static_cast<size_t>(row) * b.w, static_cast<size_t>(b.w));
        AtlasGlyph g;
        g.u0 = static_cast<float>(places[i][0]) / width_;
        g.v0 = static_cast<float>(places[i][1]) / height_;
        g.u1 = static_cast<float>(places[i][0] + b.w) / width_;
        g.v1 = static_cast<float>(places[i][1] + b.h) / height_;
        // stb gives offsets with Y down from the pen; the canvas is Y up.
        g.x0 = static_cast<float>(b.xoff);
        g.x1 = static_cast<float>(b.xoff + b.w);
        // An image with yoff -40 and height 50 reaches from y0 = -10 to y1 = 40 around the
        // baseline.
        g.y1 = static_cast<float>(-b.yoff);
        g.y0 = static_cast<float>(-b.yoff - b.h);
        g.empty = false;
        int face = static_cast<int>(i) / FontFace::kSlotCount;
        int slot = static_cast<int>(i) % FontFace::kSlotCount;
        glyphs_[face][slot] = g;
        if (faceCount == 1) glyphs_[1][slot] = g;
        stbtt_FreeSDF(b.data, nullptr);
        b.data = nullptr;
    }
    return true;
}

namespace {

// The file holds glyph records as they lie in memory. A layout change that leaves
// sizeof(AtlasGlyph) as it was does not alter the key, so it needs a new value here to make load
// reject older files.
constexpr char kAtlasMagic[8] = {'F', 'B', 'A', 'T', 'L', 'A', 'S', '1'};

struct AtlasHeader {
    char magic[8];
    uint64_t key;
    uint32_t width, height;
    uint64_t glyphBytes;
    uint64_t checksum;
};


}  // namespace

// Returns an empty path, leaving key untouched, when there is no directory or the fonts have no
// key; callers take that as "no caching".
std::filesystem::path FontAtlas::savedFile(const FontSet& fonts, const std::filesystem::path& dir, uint64_t& key) {
    const uint64_t fontsKey = fonts.sourceKey();
    if (dir.empty() || fontsKey == 0) return {};
    // The fonts and everything that shapes the bake.
    const int bake[5] = {kBakeSize, kPadding, kOnEdge, FontFace::kSlotCount, static_cast<int>(sizeof(AtlasGlyph))};
    key = Hash(bake, sizeof bake, Hash(&fontsKey, sizeof fontsKey));
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.atlas", static_cast<unsigned long long>(key));
    return dir / name;
}

bool FontAtlas::LoadSaved(const FontSet& fonts, const std::filesystem::path& dir) {
    uint64_t key = 0;
    const std::filesystem::path path = savedFile(fonts, dir, key);
    return !path.empty() && load(path, key);
}

// A failed save is not an error: the atlas in memory is complete either way.
bool FontAtlas::BakeOrLoad(const FontSet& fonts, const std::filesystem::path& dir) {
    uint64_t key = 0;
    const std::filesystem::path path = savedFile(fonts, dir, key);
    if (path.empty()) return Bake(fonts);
    if (load(path, key)) return true;
    if (!Bake(fonts)) return false;
    save(path, key);
    return true;
}

namespace {

// One glyph as the file holds it, checked field by field: the checksum only tells accidental
// damage, and a forged file must not hand the renderer a bool that is neither, coordinates
// outside the atlas or quads of any size.
bool glyphFromBytes(const unsigned char* raw, AtlasGlyph& g) {
    // The flag is read as a byte, since a bool holding anything but 0 or 1 is undefined behaviour.
    unsigned char flag = 0;
    std::memcpy(&flag, raw + offsetof(AtlasGlyph, empty), 1);
    if (flag > 1) return false;
    float f[8];
    // Relies on the eight floats coming first in AtlasGlyph, in the order u0 v0 u1 v1 x0 y0 x1 y1.
    std::memcpy(f, raw, sizeof f);
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(f[i]) || f[i] < 0 || f[i] > 1) return false;  // u0 v0 u1 v1
    // A glyph's quad, in bake pixels around the pen: a few ems at most.
    constexpr float kReach = FontAtlas::kBakeSize * 8.0f;
    for (int i = 4; i < 8; ++i)
        if (!std::isfinite(f[i]) || std::fabs(f[i]) > kReach) return false;
    g.u0 = f[0], g.v0 = f[1], g.u1 = f[2], g.v1 = f[3];
    g.x0 = f[4], g.y0 = f[5], g.x1 = f[6], g.y1 = f[7];
    g.empty = flag == 1;
    return true;
}

}  // namespace

bool FontAtlas::load(const std::filesystem::path& path, uint64_t key) {
    constexpr size_t kMaxFile = sizeof(AtlasHeader) + sizeof glyphs_ + size_t{8192} * 8192;
    std::string bytes;
    bool missing = false;
    // Only a missing file returns quietly, with the atlas unchanged. After any other read failure
    // the checks below decide.
    if (!ReadCacheFile(path, kMaxFile, bytes, &missing) && missing) return false;  // not saved yet
    auto damaged = [&]() {
        LogWarningf("render", "saved font atlas %s is not whole; baking it again", path.string().c_str());
        *this = FontAtlas{};
        return false;
    };
    AtlasHeader h{};
    if (bytes.size() < sizeof h) return damaged();
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kAtlasMagic, sizeof kAtlasMagic) != 0 || h.key != key || h.glyphBytes != sizeof glyphs_ ||
        h.width == 0 || h.height == 0 || h.width > 8192 || h.height > 8192)
        return damaged();
    const uint64_t pixels = uint64_t{h.width} * h.height;
    // The size must match exactly, at one byte per texel, before the hash and the copies read that
    // far.
    if (bytes.size() != sizeof h + sizeof glyphs_ + pixels) return damaged();
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof h;
    // The glyph table's hash seeds that of the pixels; save must chain them in the same order.
    if (Hash(raw + sizeof glyphs_, pixels, Hash(raw, sizeof glyphs_)) != h.checksum) return damaged();
    // Glyphs are decoded into a local table, so members are assigned only once every glyph has
    // passed.
    decltype(glyphs_) glyphs{};
    for (size_t face = 0; face < glyphs.size(); ++face)
        for (size_t slot = 0; slot < glyphs[face].size(); ++slot)
            if (!glyphFromBytes(raw + (face * glyphs[face].size() + slot) * sizeof(AtlasGlyph), glyphs[face][slot]))
                return damaged();
    pixels_.assign(raw + sizeof glyphs_, raw + sizeof glyphs_ + pixels);
    glyphs_ = glyphs;
    width_ = static_cast<int>(h.width);
    height_ = static_cast<int>(h.height);
    return true;
}

bool FontAtlas::save(const std::filesystem::path& path, uint64_t key) const {
    AtlasHeader h{};
    std::memcpy(h.magic, kAtlasMagic, sizeof kAtlasMagic);
    h.key = key;
    h.width = static_cast<uint32_t>(width_);
    h.height = static_cast<uint32_t>(height_);
    h.glyphBytes = sizeof glyphs_;
    h.checksum = Hash(pixels_.data(), pixels_.size(), Hash(&glyphs_, sizeof glyphs_));
    return WriteCacheFile(path, {BytesOf(h), BytesOf(glyphs_), BytesOf(std::span<const uint8_t>(pixels_))}, "render",
                          "the font atlas file");
}

}  // namespace engine
