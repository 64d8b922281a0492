#pragma once
// A TrueType face's metrics, read with stb_truetype: what text layout needs to measure and
// place glyphs, with no GPU involved (layout runs headless too).
//
// The face covers printable ASCII (32..126) and the middle dot (U+00B7, the separator of the
// HUD's level chip). Any other character - a control code, a byte of broken UTF-8, or another
// code point outside ASCII - maps to the face's "missing glyph" box, one box per decoded code
// point.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontFace {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kLastChar = 126;
    static constexpr int kMiddleDot = 0xB7;
    static constexpr int kMiddleDotSlot = kLastChar - kFirstChar + 1;
    static constexpr int kSlotCount = kLastChar - kFirstChar + 3;  // printable ASCII, the dot, the box
    static constexpr int kMissingSlot = kSlotCount - 1;
    // The code point a slot draws (0 for the missing box).
    static constexpr int CodePointOf(int slot) {
        return slot == kMissingSlot ? 0 : slot == kMiddleDotSlot ? kMiddleDot : kFirstChar + slot;
    }

    // Loads a .ttf file. Returns null (and logs) when the file is missing or not a font.
    static std::unique_ptr<FontFace> Load(const std::string& path);
    static std::unique_ptr<FontFace> FromMemory(std::vector<unsigned char> bytes, std::string name);
    ~FontFace();

    const std::string& name() const { return name_; }
    // Tells one font file's contents from another's without reading it (its path, size and
    // modification time); 0 for a face made from memory.
    uint64_t sourceKey() const { return sourceKey_; }
    // Font units to pixels for an em size in pixels.
    float ScaleForSize(float emPixels) const { return emPixels / unitsPerEm_; }
    float ascent() const { return ascent_; }    // font units, positive
    float descent() const { return descent_; }  // font units, negative
    float lineGap() const { return lineGap_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float Advance(int slot) const { return advance_[slot]; }
    float Kerning(int slot, int nextSlot) const;

    // Glyph index inside the font for a slot; used by the atlas baker.
    int GlyphIndex(int slot) const { return glyph_[slot]; }
    const void* fontInfo() const;  // stbtt_fontinfo, for the atlas baker only

    // Decodes one code point from UTF-8 at `pos` (advancing it) and returns its slot.
    static int NextSlot(std::string_view text, size_t& pos);
    static constexpr int SlotOf(char c) {
        return c >= kFirstChar && c <= kLastChar ? c - kFirstChar : kMissingSlot;
    }

private:
    FontFace() = default;
    struct Impl;
    static std::unique_ptr<FontFace> FromImpl(std::unique_ptr<Impl> impl, std::string name);
    std::unique_ptr<Impl> impl_;
    std::string name_;
    uint64_t sourceKey_ = 0;
    float unitsPerEm_ = 2048;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::array<float, kSlotCount> advance_{};
    std::array<int, kSlotCount> glyph_{};
    std::vector<short> kern_;  // kSlotCount x kSlotCount, font units
};

// The regular and bold faces UI text is drawn with.
class FontSet {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Loads both faces; false (logged) if either is missing. A missing bold face falls back to
    // the regular one so text still shows.
    bool Load(const std::string& regularPath = kRegularPath, const std::string& boldPath = kBoldPath);
    bool loaded() const { return regular_ != nullptr; }
    // Regular face when bold is unavailable; null before a successful Load.
    const FontFace* Face(bool bold) const { return bold && bold_ ? bold_.get() : regular_.get(); }
    // Both faces' source keys in one; 0 when either face has none or none is loaded.
    uint64_t sourceKey() const;

private:
    std::unique_ptr<FontFace> regular_;
    std::unique_ptr<FontFace> bold_;
};

}  // namespace engine
