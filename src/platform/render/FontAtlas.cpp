#include "platform/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/core/CacheFile.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace engine {
namespace {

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
    const int faceCount = faces[1] == faces[0] ? 1 : 2;

    // Distance glyphs cost far more than plain ones; the glyphs are independent, so they are
    // made on several threads (stb only reads the font data).
    std::vector<Bitmap> bitmaps(static_cast<size_t>(faceCount) * FontFace::kSlotCount);
    const size_t threads = kHasThreads ? std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8) : 1;
    // Interleaved so the costly glyphs ('@', 'W') spread over all threads.
    auto bakeEvery = [&](size_t first) {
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
    bakeEvery(0);
    for (std::thread& w : workers) w.join();

    // Shelf packing in rows of a fixed-width atlas; one texel of gap keeps filtering clean.
    constexpr int kWidth = 512;
    int x = 1, y = 1, rowHeight = 0;
    std::vector<std::array<int, 2>> places(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (!b.data) continue;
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

constexpr char kAtlasMagic[8] = {'F', 'B', 'A', 'T', 'L', 'A', 'S', '1'};

struct AtlasHeader {
    char magic[8];
    uint64_t key;
    uint32_t width, height;
    uint64_t glyphBytes;
    uint64_t checksum;
};


}  // namespace

bool FontAtlas::BakeOrLoad(const FontSet& fonts, const std::filesystem::path& dir) {
    const uint64_t fontsKey = fonts.sourceKey();
    if (dir.empty() || fontsKey == 0) return Bake(fonts);
    // The fonts and everything that shapes the bake.
    const int bake[5] = {kBakeSize, kPadding, kOnEdge, FontFace::kSlotCount, static_cast<int>(sizeof(AtlasGlyph))};
    const uint64_t key = Hash(bake, sizeof bake, Hash(&fontsKey, sizeof fontsKey));
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.atlas", static_cast<unsigned long long>(key));
    const std::filesystem::path path = dir / name;
    if (load(path, key)) return true;
    if (!Bake(fonts)) return false;
    save(path, key);
    return true;
}

bool FontAtlas::load(const std::filesystem::path& path, uint64_t key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // not saved yet
    auto damaged = [&]() {
        LogWarningf("render", "saved font atlas %s is not whole; baking it again", path.string().c_str());
        *this = FontAtlas{};
        return false;
    };
    AtlasHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kAtlasMagic, sizeof kAtlasMagic) != 0 ||
        h.key != key || h.glyphBytes != sizeof glyphs_ || h.width == 0 || h.height == 0 || h.width > 8192 ||
        h.height > 8192)
        return damaged();
    std::error_code ec;
    const uint64_t pixels = uint64_t{h.width} * h.height;
    if (std::filesystem::file_size(path, ec) != sizeof h + sizeof glyphs_ + pixels) return damaged();
    decltype(glyphs_) glyphs;
    pixels_.resize(pixels);
    if (!in.read(reinterpret_cast<char*>(&glyphs), sizeof glyphs) ||
        !in.read(reinterpret_cast<char*>(pixels_.data()), static_cast<std::streamsize>(pixels)))
        return damaged();
    if (Hash(pixels_.data(), pixels_.size(), Hash(&glyphs, sizeof glyphs)) != h.checksum) return damaged();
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
    return WriteFileWhole(path, {BytesOf(h), BytesOf(glyphs_), BytesOf(std::span<const uint8_t>(pixels_))}, "render",
                          "the font atlas file");
}

}  // namespace engine
