// Bakes the game's glyph atlas at build time into the folder given, as the game would save it
// after its first launch, so that a first launch loads it rather than baking it:
//
//   fb_bake_font_atlas OUT_DIR
//
// The file is named after the fonts and the bake settings: new fonts or another bake make
// another file, and a game that finds none of its own bakes as before.

#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderSubsystem.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const engine::FontSet& fonts = *engine::DefaultFonts();
    if (!fonts.loaded()) return 0;  // no fonts on this machine: the game bakes nothing either
    engine::FontAtlas atlas;
    return atlas.BakeOrLoad(fonts, dir) && atlas.LoadSaved(fonts, dir) ? 0 : 1;
}
