#pragma once
// Signed-distance glyph atlas for the regular and bold faces, baked on the CPU with
// stb_truetype. Distance glyphs stay sharp when text is drawn far larger or smaller than the
// bake size, so one atlas serves every text size. The GL backend uploads it as a one-channel
// texture; nothing here touches the GPU.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/render/FontFace.h"

namespace engine {

struct AtlasGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v down the atlas rows
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, bake pixels, Y up
    bool empty = true;                     // space: nothing to draw
};

class FontAtlas {
public:
    static constexpr int kBakeSize = 40;    // em size of the baked glyphs, pixels
    static constexpr int kPadding = 6;      // distance range around each glyph, pixels
    static constexpr int kOnEdge = 128;     // texel value on the outline
    static constexpr float kDistScale = 128.0f / kPadding;  // texel value per pixel of distance

    // Bakes both faces of the set; false (logged) if the set is not loaded.
    bool Bake(const FontSet& fonts);
    // The atlas of `fonts` from the file an earlier run saved, else baked and saved there (a
    // second launch bakes nothing). A file that is not whole, or of other fonts or another
    // bake, is baked again and written anew. An empty path, or fonts made from memory: Bake().
    bool BakeOrLoad(const FontSet& fonts, const std::filesystem::path& dir);
    // Only the reading half of BakeOrLoad: the atlas of `fonts` that was saved in `dir` (by an
    // earlier run, or by the build, which ships one); false when there is none of these fonts
    // and this bake there, or it is not whole (logged). Nothing is baked or written.
    bool LoadSaved(const FontSet& fonts, const std::filesystem::path& dir);
    bool baked() const { return width_ > 0; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // width x height, rows top first
    const AtlasGlyph& Glyph(bool bold, int slot) const { return glyphs_[bold ? 1 : 0][slot]; }

    // Reads the atlas saved at `path` under `key`: every field is checked after the checksum,
    // and the atlas is left empty (logged) when the file is not whole or not one of ours.
    bool load(const std::filesystem::path& path, uint64_t key);

private:
    // The file BakeOrLoad keeps the atlas of `fonts` in, and the key that stands in it; an
    // empty path when the fonts have no source key (made from memory).
    static std::filesystem::path savedFile(const FontSet& fonts, const std::filesystem::path& dir, uint64_t& key);
    bool save(const std::filesystem::path& path, uint64_t key) const;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::array<std::array<AtlasGlyph, FontFace::kSlotCount>, 2> glyphs_{};
};

}  // namespace engine
