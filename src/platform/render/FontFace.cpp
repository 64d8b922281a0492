#include "platform/render/FontFace.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CacheFile.h"
#include "platform/core/Log.h"

namespace engine {

struct FontFace::Impl {
    // The font's bytes: a read-only mapping of its file (only the tables the metrics and the
    // atlas read ever come into memory, and those are the system's shared pages), or a copy.
    std::vector<unsigned char> bytes;
    void* mapped = nullptr;
    size_t size = 0;
    const unsigned char* data() const { return mapped ? static_cast<const unsigned char*>(mapped) : bytes.data(); }
    stbtt_fontinfo info{};
    ~Impl() {
        if (mapped) munmap(mapped, size);
    }
};

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        LogWarningf("render", "cannot open font '%s'", path.c_str());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->size = static_cast<size_t>(st.st_size);
    if (impl->size > 0) {
        void* map = mmap(nullptr, impl->size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) impl->mapped = map;
    }
    if (!impl->mapped) {
        // No mapping to be had (an empty file, an odd file system): read it.
        impl->bytes.resize(impl->size);
        size_t got = 0;
        while (got < impl->size) {
            ssize_t n = read(fd, impl->bytes.data() + got, impl->size - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        impl->bytes.resize(got);
        impl->size = got;
    }
    close(fd);
    std::unique_ptr<FontFace> face = FromImpl(std::move(impl), path);
    if (face) {
        const long long identity[3] = {static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                                       static_cast<long long>(st.st_mtim.tv_nsec)};
        const uint64_t h = Hash(identity, sizeof identity, Hash(path.data(), path.size()));
        face->sourceKey_ = h ? h : 1;
    }
    return face;
}

std::unique_ptr<FontFace> FontFace::FromMemory(std::vector<unsigned char> bytes, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    impl->size = impl->bytes.size();
    return FromImpl(std::move(impl), std::move(name));
}

std::unique_ptr<FontFace> FontFace::FromImpl(std::unique_ptr<Impl> impl, std::string name) {
    std::unique_ptr<FontFace> face(new FontFace());
    face->impl_ = std::move(impl);
    face->name_ = std::move(name);
    const unsigned char* data = face->impl_->data();
    int offset = face->impl_->size >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face->impl_->info, data, offset)) {
        LogWarningf("render", "'%s' is not a TrueType font", face->name_.c_str());
        return nullptr;
    }
    stbtt_fontinfo& info = face->impl_->info;
    // The em square: the scale for a 1-pixel em is 1 / unitsPerEm.
    face->unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    face->ascent_ = static_cast<float>(asc);
    face->descent_ = static_cast<float>(desc);
    face->lineGap_ = static_cast<float>(gap);

    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slot kMissingSlot uses glyph 0, the font's own "missing glyph" box.
        int glyph = slot == kMissingSlot ? 0 : stbtt_FindGlyphIndex(&info, CodePointOf(slot));
        face->glyph_[slot] = glyph;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &adv, &lsb);
        face->advance_[slot] = static_cast<float>(adv);
    }
    // Kerning looked up once: stb's lookup walks the GPOS tables on every call.
    face->kern_.assign(static_cast<size_t>(kSlotCount) * kSlotCount, 0);
    for (int a = 0; a < kSlotCount - 1; ++a)
        for (int b = 0; b < kSlotCount - 1; ++b)
            face->kern_[static_cast<size_t>(a) * kSlotCount + b] = static_cast<short>(
                stbtt_GetGlyphKernAdvance(&info, face->glyph_[a], face->glyph_[b]));
    return face;
}

float FontFace::Kerning(int slot, int nextSlot) const {
    return kern_[static_cast<size_t>(slot) * kSlotCount + nextSlot];
}

const void* FontFace::fontInfo() const { return &impl_->info; }

int FontFace::NextSlot(std::string_view text, size_t& pos) {
    unsigned char c = static_cast<unsigned char>(text[pos++]);
    if (c < 0x80) return SlotOf(static_cast<char>(c));
    // A multi-byte sequence is consumed whole so it shows as one box; stray continuation
    // bytes and truncated sequences each become one box.
    if (c == 0xC2 && pos < text.size() && static_cast<unsigned char>(text[pos]) == 0xB7) {
        ++pos;
        return kMiddleDotSlot;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    for (int i = 0; i < extra && pos < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) break;
        ++pos;
    }
    return kMissingSlot;
}

uint64_t FontSet::sourceKey() const {
    const FontFace* r = Face(false);
    const FontFace* b = Face(true);
    if (!r || !r->sourceKey() || !b->sourceKey()) return 0;
    return r->sourceKey() * 1099511628211ull ^ (b->sourceKey() + (b == r ? 1 : 2));
}

bool FontSet::Load(const std::string& regularPath, const std::string& boldPath) {
    regular_ = FontFace::Load(regularPath);
    bold_ = FontFace::Load(boldPath);
    if (!regular_ && bold_) regular_ = std::move(bold_);
    return regular_ != nullptr && bold_ != nullptr;
}

}  // namespace engine
