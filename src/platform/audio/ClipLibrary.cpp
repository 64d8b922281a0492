/*
 * Resolves a sound name to a clip and remembers the outcome, good or bad. Load() looks in clips_
 * and otherwise runs loadFile(), which checks the name, prefers a .json to a .wav and branches on
 * what the parser found. Recipes and music become deferred clips whose closures own the data they
 * need, while recorded sounds are loaded at once. Instruments that music refers to by name come
 * through recipe(), which keeps its own map of parsed files. Neither map has a lock, so a call
 * that may load or clear must not overlap another on the same library.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/ClipRender.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/SoundAssetParser.h"
#include "platform/audio/WavFile.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The reader's own error text is dropped; callers word their message from the path.
bool readText(const fs::path& path, std::string& out) {
    std::string error;
    return ReadFileText(path.string(), kMaxDataFileBytes, out, error);
}

}  // namespace

bool IsSafeSoundName(std::string_view name) {
    // Any ".." is refused, even inside a longer part as in "a..b". Backslash and colon fail the
    // character test below, so Windows separators and drive letters don't pass either.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ' ' || c == '/';
    });
}

ClipLibrary::ClipLibrary(std::string root) : root_(std::move(root)) {}

std::string ClipLibrary::DefaultRoot() {
#ifdef FB_SOURCE_DIR
    return std::string(FB_SOURCE_DIR) + "/assets/sounds";
#else
    return "assets/sounds";
#endif
}

ClipResult ClipLibrary::Load(std::string_view name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.result;
    std::string key(name);
    Entry entry = loadFile(key);
    // Reached only on the first request for a name: the failed entry is stored below, and later
    // calls return it from the map without logging. A file added afterwards is not noticed until
    // Clear() or Add().
    if (!entry.result) LogWarning("audio", entry.result.error);
    return clips_.emplace(std::move(key), std::move(entry)).first->second.result;
}

void ClipLibrary::Add(std::string name, ClipPtr clip) {
    Entry e;
    // rendered stays false, so renderInfo() returns null for clips added this way. An entry that
    // recorded a failure is replaced too.
    e.result.clip = std::move(clip);
    clips_[std::move(name)] = std::move(e);
}

bool ClipLibrary::IsLoaded(std::string_view name) const {
    auto it = clips_.find(name);
    // The entry alone proves nothing, since failed names have one as well; the result must hold a
    // clip.
    return it != clips_.end() && it->second.result;
}

const RenderInfo* ClipLibrary::renderInfo(std::string_view name) const {
    auto it = clips_.find(name);
    if (it == clips_.end() || !it->second.rendered || !it->second.result.clip) return nullptr;
    const auto& render = it->second.result.clip->render();
    // Get() may render on this thread or wait for another. The pointer leads into the render
    // itself, so it must not outlive the clip.
    return render ? &render->Get().info : nullptr;
}

void ClipLibrary::Clear() {
    clips_.clear();
    // Instruments go too, so that edited recipe files are read again. This invalidates every
    // pointer recipe() has returned.
    recipes_.clear();
}

std::vector<std::string> ClipLibrary::Available() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error-code form a missing folder yields an empty list instead of an exception.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        fs::path p = it->path();
        if (p.extension() != ".json" && p.extension() != ".wav") continue;
        std::string rel = fs::relative(p, root_).replace_extension().generic_string();
        // "bass.json" and "bass.wav" both reduce to "bass", which is listed once.
        if (std::find(names.begin(), names.end(), rel) == names.end()) names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    return names;
}

ClipLibrary::Entry ClipLibrary::loadFile(const std::string& name) {
    Entry e;
    if (!IsSafeSoundName(name)) {
        e.result.error = "sound name '" + name + "' is not allowed (letters, digits, '_-. /', no '..')";
        return e;
    }
    fs::path json = fs::path(root_) / (name + ".json");
    fs::path wav = fs::path(root_) / (name + ".wav");
    std::error_code ec;
    if (fs::is_regular_file(json, ec)) {
        std::string text;
        std::string label = json.string();
        if (!readText(json, text)) {
            e.result.error = label + ": cannot be read";
            return e;
        }
        SoundAsset asset;
        if (!ParseSoundAsset(text, label, asset, &e.result.error)) return e;
        e.rendered = true;
        if (asset.kind == SoundAsset::Kind::Wav) {
            e.rendered = false;
            if (!IsSafeSoundName(asset.wavFile)) {
                e.result.error = label + ": wav: file name '" + asset.wavFile + "' is not allowed";
                return e;
            }
            // The name is taken relative to the .json's own folder: "ui/click.json" naming
            // "tap.wav" reads ui/tap.wav under the root.
            e.result.clip = LoadWavFile((json.parent_path() / asset.wavFile).string(), name, &e.result.error);
            return e;
        }
        if (asset.kind == SoundAsset::Kind::Recipe) {
            // The shape is worked out before the recipe is moved into the closure on the next
            // line; swapping the two would measure a moved-from recipe.
            ClipRender::Shape shape{asset.recipe.channels, asset.recipe.sampleRate, FixedRecipeFrames(asset.recipe)};
            auto render = [recipe = std::move(asset.recipe)](std::vector<float>& scratch) {
                RenderedClip out;
                RenderRecipeInto(recipe, {}, scratch, &out.info);
                out.samples = FloatToInt16(scratch);
                return out;
            };
            // Keyed by the raw text, so even a change of spacing gives a new key. The leading part
            // differs from the one music uses, which keeps the two kinds apart.
            e.result.clip = AudioClip::Deferred(name, ClipRender::Shared(ClipContentKey({"recipe", text}), shape, render));
            return e;
        }
        // Music: the key covers the files of its named instruments too, so editing one
        // renders the loop again.
        std::string keyText = "music\n" + text;
        std::map<std::string, SoundRecipe> named;
        for (const auto& [instName, inst] : asset.music.instruments) {
            // An inline recipe is part of the music file's text, so the key covers it already.
            if (inst.inlineRecipe) continue;
            std::string why;
            const Instrument* r = recipe(inst.recipeName, &why);
            if (!r) {
                e.result.error = label + ": music.instruments." + instName + ".recipe: " + why;
                return e;
            }
            // Copied, because the closure may run after Clear() has dropped the library's own
            // instrument.
            named[instName] = r->recipe;
            keyText += "\n" + inst.recipeName + "\n" + r->text;
        }
        MusicScore& score = asset.music;
        // Read from score before the move below empties it. The final true marks the render as
        // slow, which keeps it out of PendingEffects().
        ClipRender::Shape shape{score.channels, score.sampleRate, MusicLoopFrames(score), true};
        auto render = [score = std::move(score), named = std::move(named)](std::vector<float>& scratch) {
            // The pointers are taken on each run, not when the closure is built: they must refer
            // to the closure's own score and named, whose addresses change whenever the closure is
            // moved or copied.
            InstrumentRecipes instruments;
            for (const auto& [instName, inst] : score.instruments)
                instruments[instName] = inst.inlineRecipe ? &inst.recipe : &named.at(instName);
            RenderedClip out;
            RenderMusicInto(score, instruments, scratch, &out.info);
            out.samples = FloatToInt16(scratch);
            return out;
        };
        e.result.clip = AudioClip::Deferred(name, ClipRender::Shared(ClipContentKey({keyText}), shape, render));
        return e;
    }
    if (fs::is_regular_file(wav, ec)) {
        e.result.clip = LoadWavFile(wav.string(), name, &e.result.error);
        return e;
    }
    e.result.error = "no sound named '" + name + "' (looked for " + json.string() + " and .wav)";
    return e;
}

// Successes are kept but failures are not, so a bad instrument is tried again by the next music
// file that names it. error must not be null.
const ClipLibrary::Instrument* ClipLibrary::recipe(const std::string& name, std::string* error) {
    auto it = recipes_.find(name);
    if (it != recipes_.end()) return &it->second;
    if (!IsSafeSoundName(name)) {
        *error = "recipe name '" + name + "' is not allowed";
        return nullptr;
    }
    fs::path path = fs::path(root_) / (name + ".json");
    std::string text;
    if (!readText(path, text)) {
        *error = "no recipe file " + path.string();
        return nullptr;
    }
    SoundAsset asset;
    if (!ParseSoundAsset(text, path.string(), asset, error)) return nullptr;
    if (asset.kind != SoundAsset::Kind::Recipe) {
        *error = path.string() + " is music, not an instrument recipe";
        return nullptr;
    }
    // Map nodes stay put when others are inserted, so the returned pointer holds until Clear().
    return &recipes_.emplace(name, Instrument{std::move(asset.recipe), std::move(text)}).first->second;
}

}  // namespace engine
