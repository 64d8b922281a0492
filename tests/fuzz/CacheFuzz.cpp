// The three cache formats of the data folder: synthesised sounds, GL program binaries and the
// glyph atlas. The input is a cache file as found on disk; its key (and for sounds the shape)
// is taken from where the header keeps it, so the readers get past the name checks to the
// fields. FB_FUZZ_CACHE picks the format: 0 sounds, 1 programs, 2 atlas.

#include "FuzzSupport.h"

#include <cstring>
#include <string>

#include "platform/audio/ClipCache.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/gl/GlProgramCache.h"

using namespace engine;

namespace {

template <class T>
T at(const uint8_t* data, size_t size, size_t offset) {
    T v{};
    if (size >= offset + sizeof v) std::memcpy(&v, data + offset, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    const std::string dir = fuzz::ScratchDir() + "/cache";
#if FB_FUZZ_CACHE == 0
    // magic[8] version channels key frequency ...
    const uint64_t key = at<uint64_t>(data, size, 16);
    ClipRender::Shape shape;
    shape.channels = static_cast<int>(at<uint32_t>(data, size, 12));
    shape.frequency = static_cast<int>(at<uint32_t>(data, size, 24));
    ClipCache::SetDirectory(dir);
    const std::string path = ClipCache::PathFor(key).string();
    fuzz::WriteScratch(path.substr(fuzz::ScratchDir().size() + 1), data, size);
    ClipCache::Peek(key, shape);
    ClipCache::Read(key, shape);
    if (auto stream = ClipCache::Stream::Open(key, shape)) {
        int16_t block[256];
        while (stream->Read(block, 256) > 0) {}
    }
#elif FB_FUZZ_CACHE == 1
    // magic[8] key ...
    const uint64_t key = at<uint64_t>(data, size, 8);
    gl::ProgramCache::SetDirectory(dir);
    const std::string path = gl::ProgramCache::PathFor(key).string();
    fuzz::WriteScratch(path.substr(fuzz::ScratchDir().size() + 1), data, size);
    gl::ProgramCache::Read(key);
#else
    // magic[8] key ...
    const uint64_t key = at<uint64_t>(data, size, 8);
    const std::string path = fuzz::WriteScratch("cache/font.atlas", data, size);
    FontAtlas atlas;
    if (atlas.load(path, key)) {
        // What the renderer reads of a loaded atlas: every glyph and every pixel.
        float sum = 0;
        for (int slot = 0; slot < FontFace::kSlotCount; ++slot)
            for (bool bold : {false, true})
                if (!atlas.Glyph(bold, slot).empty) sum += atlas.Glyph(bold, slot).u1 + atlas.Glyph(bold, slot).x1;
        (void)sum;
    }
#endif
    return 0;
}
