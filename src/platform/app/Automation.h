#pragma once
// Automation scripts: JSON lines, each with "at" (seconds of unscaled time since the start) and
// one command in "cmd". Before each frame every line whose "at" has been reached runs, in file
// order. The format is documented in docs/automation.md.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class World;
class GameObject;
class LogCapture;

// What the UI and renderer modules lend to automation; each hook may be empty.
struct AutomationHooks {
    // Screen position (pixels, origin bottom left) of a UI object's centre; false when the object
    // is not a UI element.
    static std::function<bool(World&, GameObject&, Vector2&)> uiCentre;
    // Screen pixels per canvas unit where a UI object is drawn (for drag offsets); false when
    // the object is not a UI element.
    static std::function<bool(World&, GameObject&, float&)> uiScale;
    // Texts of the visible UI labels, in hierarchy order.
    static std::function<std::vector<std::string>(World&)> visibleTexts;
    // Writes a PNG of the next rendered frame; false when nothing can render.
    static std::function<bool(World&, const std::string& path)> screenshot;
};

class ScriptRunner {
public:
    // Parses the script; faults (with line numbers) land in `errors` and those lines are skipped.
    bool Load(const std::string& path, std::vector<std::string>& errors);
    bool LoadText(const std::string& text, std::vector<std::string>& errors);

    // Runs the lines that are due at the world's current unscaled time. Dump lines are appended
    // to `dumps`. Returns false once a quit command ran. Never throws: a line that fails is logged.
    bool RunDue(World& world, std::vector<std::string>& dumps, LogCapture& log);
    // Whether every line has run (a finger left down by them does not count).
    bool finished() const;
    bool quitRequested() const { return quit_; }

    struct Line;

private:
    bool runDue(World& world, std::vector<std::string>& dumps, LogCapture& log);

    std::vector<std::shared_ptr<Line>> lines_;
    std::vector<size_t> order_;  // indices of lines_ by time; those before next_ have run
    size_t next_ = 0;
    int current_ = 0;            // number of the line running now
    bool quit_ = false;
    // Pointer held by a press/drag until release, per object path.
    struct Held {
        std::string path;
        int finger;
        Vector2 position;
    };
    std::vector<Held> held_;
    std::deque<std::pair<int, int>> keyReleases_;  // (key, frame) for "press", in frame order
    int nextFinger_ = 1;
};

struct DumpRequest {
    std::vector<std::string> prefs;       // keys to include
    std::vector<std::string> components;  // type names whose reflected fields are included
    bool objects = true;
    std::vector<std::string> objectPaths; // only these (and their subtrees) when not empty
};

// One JSON line describing the world now.
std::string MakeDump(World& world, const DumpRequest& request, LogCapture& log);

}  // namespace engine
