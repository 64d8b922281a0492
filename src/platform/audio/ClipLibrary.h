#pragma once
// Clips by name over a folder of sound files (assets/sounds): "<name>.json" is a synth recipe
// or a music loop, parsed when first asked for and rendered when its samples are first needed
// (a deferred clip, see ClipRender.h); "<name>.wav" is a recorded clip. Names may
// hold sub-folders ("instruments/bass"). Each name is loaded once and kept; a name that fails
// is remembered too, so its message is logged once, not at every play.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

namespace engine {

struct ClipResult {
    ClipPtr clip;
    std::string error;  // "<file>: <field>: <what>" when clip is empty
    explicit operator bool() const { return clip != nullptr; }
};

class ClipLibrary {
public:
    explicit ClipLibrary(std::string root = DefaultRoot());
    // The source tree's assets/sounds.
    static std::string DefaultRoot();
    const std::string& root() const { return root_; }

    // The clip of that name, loading it on first use. Faults are returned and logged (once).
    ClipResult Load(std::string_view name);
    // Load() without the message: nullptr when the clip cannot be had.
    ClipPtr Get(std::string_view name) { return Load(name).clip; }
    // Makes a clip made in code available by name (replaces any cached one).
    void Add(std::string name, ClipPtr clip);
    bool IsLoaded(std::string_view name) const;
    // How the synthesiser did on a rendered clip (peak before the limiter); null otherwise.
    // Renders the clip if it has not been yet.
    const RenderInfo* renderInfo(std::string_view name) const;
    void Clear();

    // Every sound the folder holds, by name, sorted (sub-folders included).
    std::vector<std::string> Available() const;

private:
    struct Entry {
        ClipResult result;
        bool rendered = false;
    };
    struct Instrument {
        SoundRecipe recipe;
        std::string text;  // the file, for the content key
    };
    Entry loadFile(const std::string& name);
    // A recipe by name for a music instrument; nullptr (and *error) when it cannot be had.
    const Instrument* recipe(const std::string& name, std::string* error);

    std::string root_;
    std::map<std::string, Entry, std::less<>> clips_;
    std::map<std::string, Instrument, std::less<>> recipes_;
};

// True for names that stay inside the sound folder: letters, digits, "_-. /", no "..", no
// leading "/".
bool IsSafeSoundName(std::string_view name);

}  // namespace engine
