#include "platform/app/Automation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/FieldJson.h"
#include "platform/input/Input.h"
#include "platform/services/RecordingAppBackend.h"
#include "platform/services/RecordingPurchaseBackend.h"
#include "platform/services/RecordingRemoteBackend.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace engine {

// The hooks start empty, so each use tests its hook first. Without uiCentre the pointer commands
// only log a warning, without uiScale a drag falls back to the screen height, without visibleTexts
// a dump lists no texts, and without screenshot the command logs a warning.
std::function<bool(World&, GameObject&, Vector2&)> AutomationHooks::uiCentre;
std::function<bool(World&, GameObject&, float&)> AutomationHooks::uiScale;
std::function<std::vector<std::string>(World&)> AutomationHooks::visibleTexts;
std::function<bool(World&, const std::string&)> AutomationHooks::screenshot;

// One accepted script line. number counts from 1 over the whole file, blank and comment lines
// included, so messages match what an editor shows. args keeps the entire JSON object, "at" and
// "cmd" too, and the commands read their fields from it when they run.
struct ScriptRunner::Line {
    int number = 0;
    double at = 0;
    std::string cmd;
    Json args;
};

namespace {

// A name missing here is refused at load. A new name also needs its own branch in runDue, because
// the last branch there takes whatever is left as a pointer command on a UI object.
const char* const kCommands[] = {"tap",        "press",     "release",      "drag",        "key",
                                 "call",       "set_pref",  "dump",         "screenshot",  "quit",
                                 "app_state",  "hold_quit", "remote_reply", "remote_fail", "ad_fail_next",
                                 "ad_close",   "ad_click",  "purchase_reply", "scene"};

// The integer test must come before the general number test, which integers pass too: 3 becomes an
// int and 3.0 a float. The narrowing to int relies on the range check at load. An object reference
// that finds nothing becomes a null Object pointer, while a value of any other shape becomes the
// empty argument.
OpArg argFromJson(const Json& v, World& world) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return static_cast<int>(v.get<int64_t>());
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() && v.contains("object") && v["object"].is_string())
        return static_cast<Object*>(world.Find(v["object"].get<std::string>(), true));
    return std::monostate{};
}

// What each command's fields hold. A line whose field breaks its rule is a fault of the script,
// reported when it loads; commands and fields not listed here are not checked.
enum class Want { String, Bool, KeyState, WholeNumber, Offset, StringList, StringListOrBool, Argument };

// One field of one command. An optional field may be left out, but once present it must hold what
// want says, just as a required one must.
struct FieldRule {
    const char* cmd;
    const char* field;
    Want want;
    bool required;
};

// A command has one row per checked field, and rows are tried from the top, so a drag lacking both
// fields is told about "object" first. Rules cover the kind of value, not its meaning: the word in
// app_state's "state" and the name in "key" are judged only when the line runs.
const FieldRule kFieldRules[] = {
    {"tap", "object", Want::String, true},
    {"press", "object", Want::String, true},
    {"release", "object", Want::String, true},
    {"drag", "object", Want::String, true},
    {"drag", "by", Want::Offset, true},
    {"key", "key", Want::String, true},
    {"key", "state", Want::KeyState, false},
    {"call", "object", Want::String, true},
    {"call", "op", Want::String, true},
    {"call", "component", Want::String, false},
    {"call", "arg", Want::Argument, false},
    {"set_pref", "key", Want::String, true},
    {"set_pref", "value", Want::WholeNumber, true},
    {"dump", "prefs", Want::StringList, false},
    {"dump", "components", Want::StringList, false},
    {"dump", "objects", Want::StringListOrBool, false},
    {"screenshot", "file", Want::String, false},
    {"scene", "name", Want::String, true},
    {"app_state", "state", Want::String, true},
    {"hold_quit", "hold", Want::Bool, false},
    {"remote_reply", "path", Want::String, false},
    {"remote_reply", "body", Want::String, false},
    {"remote_reply", "status", Want::WholeNumber, false},
    {"remote_fail", "path", Want::String, false},
    {"remote_fail", "error", Want::String, false},
    {"ad_fail_next", "network", Want::WholeNumber, true},
    {"ad_fail_next", "count", Want::WholeNumber, false},
    {"purchase_reply", "ok", Want::Bool, false},
    {"purchase_reply", "reason", Want::String, false},
};

// The latest "at", as the longest --seconds.
constexpr double kMaxScriptSeconds = 1e6;

// Canvas offsets and float arguments beyond this are typing mistakes, not gestures.
constexpr double kMaxScriptNumber = 1e6;

// Unsigned values are tested first because the parser stores non-negative integers as unsigned and
// they also count as integers. Read as int64_t, 18446744073709551615 would turn into -1 and pass;
// compared as uint64_t it is refused.
bool isInt32(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= 2147483647ull;
    if (v.is_number_integer()) return v.get<int64_t>() >= -2147483648ll && v.get<int64_t>() <= 2147483647ll;
    return false;
}

// Decides on the JSON value alone, without the world, so it can run at load. A missing field never
// gets here: checkFields deals with that before it asks.
bool holds(const Json& v, Want want) {
    auto strings = [](const Json& list) {
        return list.is_array() && std::all_of(list.begin(), list.end(), [](const Json& s) { return s.is_string(); });
    };
    switch (want) {
        case Want::String: return v.is_string();
        case Want::Bool: return v.is_boolean();
        case Want::KeyState: return v.is_string() && (v == "down" || v == "up" || v == "press");
        case Want::WholeNumber: return isInt32(v);
        case Want::Offset:
            return v.is_array() && v.size() == 2 && std::all_of(v.begin(), v.end(), [](const Json& n) {
                       return n.is_number() && std::fabs(n.get<double>()) <= kMaxScriptNumber;
                   });
        case Want::StringList: return strings(v);
        case Want::StringListOrBool: return v.is_boolean() || strings(v);
        // These are the shapes argFromJson can convert. Whole numbers get the 32-bit test because
        // they are cast to int there, so 3000000000 is refused; 3.5 is held to the 1e6 limit
        // instead. The object form must have "object" as its single key, so a misspelt extra key
        // is reported rather than ignored.
        case Want::Argument:
            if (v.is_number_integer()) return isInt32(v);
            if (v.is_number()) return std::fabs(v.get<double>()) <= kMaxScriptNumber;
            return v.is_boolean() || v.is_string() || (v.is_object() && v.size() == 1 && v.contains("object") && v["object"].is_string());
    }
    return false;
}

// The wording for each Want, put into the messages of checkFields. It has to follow holds: a limit
// changed there must be changed here as well, or the message misleads the script's writer.
const char* wantText(Want want) {
    switch (want) {
        case Want::String: return "a string";
        case Want::Bool: return "true or false";
        case Want::KeyState: return "\"down\", \"up\" or \"press\"";
        case Want::WholeNumber: return "a whole number within 32 bits";
        case Want::Offset: return "[dx, dy], two numbers of at most 1e6";
        case Want::StringList: return "a list of strings";
        case Want::StringListOrBool: return "true, false or a list of paths";
        case Want::Argument: return "a bool, a 32-bit whole number, a number, a string or {\"object\": \"Path\"}";
    }
    return "";
}

// Empty when the command's fields are as the rules want them, else what is wrong.
std::string checkFields(const std::string& cmd, const Json& line) {
    // Stops at the first broken rule, so a line yields one message at a time. A drag without an
    // offset gives: drag needs "by": [dx, dy], two numbers of at most 1e6.
    for (const FieldRule& r : kFieldRules) {
        if (cmd != r.cmd) continue;
        if (!line.contains(r.field)) {
            if (r.required) return cmd + " needs \"" + r.field + "\": " + wantText(r.want);
            continue;
        }
        if (!holds(line[r.field], r.want)) return cmd + " \"" + r.field + "\" must be " + wantText(r.want);
    }
    return {};
}

// Anything but an array gives an empty list, and elements that are not strings are dropped, so a
// dump can pass its optional fields straight through.
std::vector<std::string> stringList(const Json& v) {
    std::vector<std::string> out;
    if (v.is_array())
        for (const Json& s : v)
            if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

// The commands that drive the ad networks' stand-ins.
void runAdLine(World& world, const std::string& cmd, const Json& a, const std::string& where) {
    // Closing and clicking act on whichever ad is on the screen now, so they take no network and
    // need an open ad.
    AdNetworks& ads = Services::Of(world).ads();
    if (cmd == "ad_close" || cmd == "ad_click") {
        if (!ads.screen().open()) LogWarning("automation", where + ": no ad is open");
        else if (cmd == "ad_close") ads.screen().Close();
        else ads.screen().Click();
        return;
    }
    // A missing or non-integer network becomes 0, which lies outside 1 to kNetworks. The range is
    // tested before simulated is asked, and both an out-of-range number and a null backend end in
    // the same warning. A missing count means one failed load.
    int network = a.contains("network") && a["network"].is_number_integer() ? a["network"].get<int>() : 0;
    int count = a.contains("count") && a["count"].is_number_integer() ? a["count"].get<int>() : 1;
    SimulatedAdBackend* backend = network >= 1 && network <= AdNetworks::kNetworks ? ads.simulated(network) : nullptr;
    if (!backend) {
        LogWarning("automation", where + ": ad_fail_next takes \"network\": 1 to 5 (of a simulated network)");
        return;
    }
    backend->FailNextLoads(count);
}

// The commands that drive the services' stand-ins.
void runServiceLine(World& world, const std::string& cmd, const Json& a, const std::string& where) {
    Services& services = Services::Of(world);
    // Anything starting with "ad_" goes to the networks first. The next commands return from their
    // own blocks, so what reaches the end of this method is treated as remote_reply or
    // remote_fail.
    if (cmd.rfind("ad_", 0) == 0) {
        runAdLine(world, cmd, a, where);
        return;
    }
    auto str = [&](const char* k) { return a.contains(k) && a[k].is_string() ? a[k].get<std::string>() : std::string(); };
    if (cmd == "app_state") {
        std::string state = str("state");
        if (state != "background" && state != "foreground")
            LogWarning("automation", where + ": app_state takes \"state\": \"background\" or \"foreground\"");
        else
            services.app().ReportState(state == "background" ? AppState::Background : AppState::Foreground);
        return;
    }
    if (cmd == "hold_quit") {
        RecordingAppBackend* app = services.recordingApp();
        if (!app) LogWarning("automation", where + ": quits are the system's here, not the script's");
        else if (a.contains("hold") && !a["hold"].is_boolean())
            LogWarning("automation", where + ": hold_quit takes \"hold\": true or false");
        else app->holdQuit = !a.contains("hold") || a["hold"].get<bool>();
        // As with "ok" in purchase_reply, a missing field means yes: a bare hold_quit starts
        // holding quits, and "hold": false ends it.
        return;
    }
    if (cmd == "purchase_reply") {
        if (!services.recordingPurchases()) {
            LogWarning("automation", where + ": purchases are answered by the store here, not by the script");
        } else if (a.contains("ok") && !a["ok"].is_boolean()) {
            LogWarning("automation", where + ": purchase_reply takes \"ok\": true or false");
        } else if (const auto& waiting = services.purchases().waiting()) {
            // A bare purchase_reply succeeds. The reason matters only for a refusal, where an
            // absent or empty one becomes "cancelled"; a reason given beside "ok": true is
            // dropped.
            const bool ok = !a.contains("ok") || a["ok"].get<bool>();
            std::string reason = ok ? std::string() : str("reason");
            if (!ok && reason.empty()) reason = "cancelled";
            services.purchases().Finish(waiting->id, ok, reason);
        } else {
            LogWarning("automation", where + ": no purchase is waiting");
        }
        return;
    }
    RecordingRemoteBackend* remote = services.recordingRemote();
    if (!remote) {
        LogWarning("automation", where + ": remote reads go to the network here, not to the script");
        return;
    }
    // An absent path stays empty and is passed on as it is; the warning below words that case as
    // "any path".
    std::string path = str("path");
    bool done = false;
    if (cmd == "remote_fail") {
        done = remote->Fail(path, str("error"));
    } else {
        // A string "body" wins over "record" and is sent exactly as written, which allows a reply
        // that is not valid JSON. A "record" is JSON of any kind and is turned back into text.
        // With neither, the line does nothing but warn.
        std::string body;
        if (a.contains("body") && a["body"].is_string()) body = a["body"].get<std::string>();
        else if (a.contains("record")) body = a["record"].dump();
        else {
            LogWarning("automation", where + ": remote_reply needs a \"record\" (JSON) or a \"body\" (text)");
            return;
        }
        // Without a status the reply counts as 200, the HTTP code for success, so a script names
        // one only to play out other answers.
        long status = a.contains("status") && a["status"].is_number_integer() ? a["status"].get<long>() : 200;
        done = remote->Reply(path, std::move(body), status);
    }
    if (!done)
        LogWarning("automation", where + ": no remote read of " + (path.empty() ? "any path" : "'" + LogText(path) + "'") +
                                     " is waiting");
}

}  // namespace

// A file that cannot be read, or that exceeds the data file limit, adds one error and leaves the
// lines loaded so far as they were.
bool ScriptRunner::Load(const std::string& path, std::vector<std::string>& errors) {
    std::string text, error;
    if (!ReadFileText(path, kMaxDataFileBytes, text, error)) {
        errors.push_back(error);
        return false;
    }
    return LoadText(text, errors);
}

bool ScriptRunner::LoadText(const std::string& text, std::vector<std::string>& errors) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // The caller may pass a list that already holds errors from elsewhere. Remembering its size
    // lets the result speak for this text alone.
    size_t before = errors.size();
    while (std::getline(in, raw)) {
        ++number;
        std::string where = "script line " + std::to_string(number);
        // Leading blanks and the carriage return of Windows line ends are skipped, so an empty
        // line in such a file still counts as empty and an indented # still starts a comment.
        size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue;
        Json j;
        std::string err;
        if (!ParseJsonText(raw, where, j, err)) {
            errors.push_back(err);
            continue;
        }
        if (!j.is_object() || !j.contains("at") || !j["at"].is_number() || !j.contains("cmd") || !j["cmd"].is_string()) {
            errors.push_back(where + ": needs a number \"at\" and a command \"cmd\"");
            continue;
        }
        auto line = std::make_shared<Line>();
        line->number = number;
        line->at = j["at"].get<double>();
        // As --seconds: a line further off than that would keep a run going for ever.
        if (!std::isfinite(line->at) || line->at > kMaxScriptSeconds) {
            errors.push_back(where + ": \"at\" must be at most 1000000 seconds");
            continue;
        }
        line->cmd = j["cmd"].get<std::string>();
        bool known = false;
        for (const char* c : kCommands) known = known || line->cmd == c;
        if (!known) {
            errors.push_back(where + ": unknown command '" + LogText(line->cmd) + "'");
            continue;
        }
        // This runs before the JSON is moved into the line, since j is no longer usable after
        // that. Good lines are kept even when others fail, so a false result does not mean an
        // empty script.
        if (std::string wrong = checkFields(line->cmd, j); !wrong.empty()) {
            errors.push_back(where + ": " + wrong);
            continue;
        }
        line->args = std::move(j);
        lines_.push_back(std::move(line));
    }
    // Lines run by time, and those due together in file order (see RunDue).
    order_.resize(lines_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Only indices are sorted, so lines_ stays in file order and an index doubles as a position in
    // the file. The stable sort leaves equal times in that order. Resetting next_ to 0 makes every
    // line wait again, also those of an earlier load, which stay in lines_.
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return lines_[a]->at < lines_[b]->at; });
    next_ = 0;
    return errors.size() == before;
}

// A finger still held by the last lines does not keep the run going: nothing could lift it.
bool ScriptRunner::finished() const { return next_ >= order_.size(); }

bool ScriptRunner::RunDue(World& world, std::vector<std::string>& dumps, LogCapture& log) {
    // A line the checks at load let through must still not end the program: whatever it throws
    // becomes its log line, and the lines after it run.
    for (;;) {
        // runDue moves next_ past a line before carrying it out, so calling it again after a throw
        // goes on with the following line instead of repeating the failed one. If the second of
        // three due lines throws, the first is not run twice and the third still runs in this same
        // call.
        try {
            return runDue(world, dumps, log);
        } catch (const std::exception& e) {
            LogWarning("automation", "script line " + std::to_string(current_) + ": " + e.what());
        }
    }
}

bool ScriptRunner::runDue(World& world, std::vector<std::string>& dumps, LogCapture& log) {
    // Input may be absent. Keys due to go up are then taken off the queue without effect, and
    // pointer gestures are skipped.
    Input* input = world.GetSubsystem<Input>();
    // Keys pressed with "press" go up one frame later. They are queued in frame order, so the
    // due ones are at the front, each taken off in constant time.
    while (!keyReleases_.empty() && world.time.frameCount > keyReleases_.front().second) {
        if (input) input->QueueKey(static_cast<KeyCode>(keyReleases_.front().first), false);
        keyReleases_.pop_front();
    }
    // Every line whose time has come runs now, in file order, even one written below a later one.
    size_t due = next_;
    while (due < order_.size() && lines_[order_[due]]->at <= world.time.unscaledTime + 1e-9) ++due;
    // Sorting the due indices by value restores file order. If the first line is at 2 and the
    // second at 1, order_ holds 1, 0; a frame that jumps from 0.9 to 2.1 makes both due and they
    // run as 0, 1. Had a frame fallen at 1.5, the second would have run alone then. Indices
    // outside this range keep their places.
    std::sort(order_.begin() + static_cast<long>(next_), order_.begin() + static_cast<long>(due));
    while (!quit_ && next_ < due) {
        // A line counts as run once it is taken, whatever becomes of it. A quit ends the loop at
        // once, so lines due in the same frame but placed after it do not run.
        const Line& l = *lines_[order_[next_++]];
        // Kept in a member because RunDue names the line in its message after the exception has
        // left this scope.
        current_ = l.number;
        const Json& a = l.args;
        std::string where = "script line " + std::to_string(l.number);
        auto str = [&](const char* k) { return a.contains(k) && a[k].is_string() ? a[k].get<std::string>() : std::string(); };

        if (l.cmd == "quit") {
            quit_ = true;
        } else if (l.cmd == "scene") {
            // As the game's own scene changes: at the end of the next frame (an unknown name is
            // logged by the world and the scene stays).
            world.LoadScene(str("name"));
        } else if (l.cmd == "key") {
            KeyCode k = KeyFromName(str("key"));
            std::string state = str("state").empty() ? "press" : str("state");
            if (k == KeyCode::None || !input) {
                LogWarning("automation", where + ": unknown key '" + LogText(str("key")) + "'");
            } else if (state == "down" || state == "press") {
                input->QueueKey(k, true);
                if (state == "press") keyReleases_.emplace_back(static_cast<int>(k), world.time.frameCount + 1);
            } else if (state == "up") {
                input->QueueKey(k, false);
            } else {
                LogWarning("automation", where + ": key state is down, up or press");
            }
        } else if (l.cmd == "set_pref") {
            if (!a.contains("key") || !a["key"].is_string() || !a.contains("value") || !a["value"].is_number_integer())
                LogWarning("automation", where + ": set_pref needs a string \"key\" and a whole \"value\"");
            else
                world.prefs().SetInt(a["key"].get<std::string>(), static_cast<int>(a["value"].get<int64_t>()));
        } else if (l.cmd == "call") {
            GameObject* go = world.Find(str("object"), true);
            if (!go) {
                LogWarning("automation", where + ": no object '" + LogText(str("object")) + "'");
                continue;
            }
            std::string op = str("op");
            std::string typeName = str("component");
            OpArg arg = a.contains("arg") ? argFromJson(a["arg"], world) : OpArg{};
            bool called = false;
            // Without "component", the first component that has the operation gets the call. With
            // it, the type name must match exactly, so a derived type is not found under its
            // base's name, unlike in a dump.
            for (const auto& c : go->components()) {
                if (!typeName.empty() && c->type().name != typeName) continue;
                if (const OpInfo* info = c->type().FindOp(op)) {
                    if (!CallOperation(c.get(), *info, arg))
                        LogWarning("automation", where + ": " + op + " takes " + std::string(ArgKindName(info->arg)));
                    // Set even when the argument did not fit, so that case logs one warning and
                    // not a second one about a missing operation. Breaking off here also means the
                    // loop does not step on through a component list that the operation may have
                    // changed.
                    called = true;
                    break;
                }
            }
            if (!called) LogWarning("automation", where + ": no operation " + LogText(op) + " on '" + LogText(str("object")) + "'");
        } else if (l.cmd == "dump") {
            DumpRequest r;
            r.prefs = stringList(a.value("prefs", Json::array()));
            r.components = stringList(a.value("components", Json::array()));
            // "objects": false leaves the objects out and true lists them all. A list of paths
            // narrows them while objects keeps its default of true, and an empty list narrows
            // nothing.
            if (a.contains("objects")) {
                if (a["objects"].is_boolean()) r.objects = a["objects"].get<bool>();
                else r.objectPaths = stringList(a["objects"]);
            }
            dumps.push_back(MakeDump(world, r, log));
        } else if (l.cmd == "app_state" || l.cmd == "hold_quit" || l.cmd == "remote_reply" ||
                   l.cmd == "remote_fail" || l.cmd.rfind("ad_", 0) == 0 || l.cmd == "purchase_reply") {
            runServiceLine(world, l.cmd, a, where);
        } else if (l.cmd == "screenshot") {
            std::string file = str("file").empty() ? "screenshot.png" : str("file");
            if (!AutomationHooks::screenshot || !AutomationHooks::screenshot(world, file))
                LogWarning("automation", where + ": screenshots need a renderer, which --headless runs lack (run in a window; SDL_VIDEODRIVER=offscreen makes it invisible)");
        } else {
            // Pointer commands: tap, press, release, drag on UI objects.
            std::string path = str("object");
            // Every pointer command passes this check, release included, although release lifts
            // the finger where it was left and not at the centre found here.
            GameObject* go = world.Find(path, true);
            Vector2 centre;
            if (!go || !AutomationHooks::uiCentre || !AutomationHooks::uiCentre(world, *go, centre)) {
                LogWarning("automation", where + ": '" + LogText(path) + "' is not a UI object on screen");
                continue;
            }
            if (!input) continue;
            if (l.cmd == "tap") {
                // Each gesture takes a fresh finger number, so a tap cannot disturb a finger that
                // an earlier press still holds down. Both of its events are queued in the same
                // run.
                int f = nextFinger_++;
                input->QueuePointer(f, TouchPhase::Began, centre);
                input->QueuePointer(f, TouchPhase::Ended, centre);
            } else if (l.cmd == "press" || l.cmd == "drag") {
                int f = nextFinger_++;
                input->QueuePointer(f, TouchPhase::Began, centre);
                Vector2 pos = centre;
                if (l.cmd == "drag" && a.contains("by") && a["by"].is_array() && a["by"].size() == 2) {
                    // Canvas offsets are applied in screen pixels scaled like the canvas.
                    Vector2 by{a["by"][0].get<float>(), a["by"][1].get<float>()};
                    // Starting value for when no hook is set: a screen 1080 pixels high gives 1.5,
                    // so an offset of [100, 0] moves the finger 150 pixels to the right. The hook
                    // may replace it with the scale of the object's own canvas.
                    float scale = static_cast<float>(world.screen.height) / 720.0f;
                    if (AutomationHooks::uiScale) AutomationHooks::uiScale(world, *go, scale);
                    pos = centre + by * scale;
                    input->QueuePointer(f, TouchPhase::Moved, pos);
                }
                std::erase_if(held_, [&](const Held& h) { return h.path == path; });
                // A drag leaves its finger down at the end point, like a press, until a release
                // names the same path. The position is stored because the finger has to be lifted
                // where it last was: a drag from x 200 by 150 pixels ends at 350.
                held_.push_back({path, f, pos});
            } else if (l.cmd == "release") {
                auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.path == path; });
                if (it == held_.end()) {
                    LogWarning("automation", where + ": '" + LogText(path) + "' is not held");
                } else {
                    input->QueuePointer(it->finger, TouchPhase::Ended, it->position);
                    held_.erase(it);
                }
            }
        }
    }
    return !quit_;
}

// Builds the whole description in memory and returns it as compact text without line breaks, so
// several dumps can be written one per line.
std::string MakeDump(World& world, const DumpRequest& request, LogCapture& log) {
    Json d = Json::object();
    d["time"] = world.time.time;
    d["unscaledTime"] = world.time.unscaledTime;
    d["frame"] = world.time.frameCount;
    d["scene"] = world.sceneName();
    d["timeScale"] = world.time.timeScale;
    Json prefs = Json::object();
    // Prefs are read as integers, and only the keys asked for appear.
    for (const std::string& k : request.prefs) prefs[k] = world.prefs().GetInt(k);
    d["prefs"] = prefs;

    // An object matches by its own path or as part of a listed subtree. The added slash keeps
    // siblings apart: "Canvas/Menu" takes in "Canvas/Menu/Play" but not "Canvas/MenuBar".
    auto wanted = [&](const GameObject& go) {
        if (request.objectPaths.empty()) return true;
        std::string p = World::PathOf(go);
        for (const std::string& w : request.objectPaths)
            if (p == w || p.rfind(w + "/", 0) == 0) return true;
        return false;
    };
    Json objects = Json::array();
    Json components = Json::array();
    // Walks depth first, a parent before its children. It is a std::function because the lambda
    // has to call itself by name. The path filter applies to objects alone; components are
    // gathered from the whole hierarchy.
    std::function<void(GameObject&)> visit = [&](GameObject& go) {
        if (request.objects && wanted(go)) {
            Vector3 p = go.transform().position();
            objects.push_back({{"path", World::PathOf(go)}, {"active", go.activeInHierarchy()},
                               {"position", Json::array({p.x, p.y, p.z})}});
        }
        for (const auto& c : go.components()) {
            for (const std::string& t : request.components) {
                // A requested base type also brings in derived components, and each entry carries
                // the component's actual type name. Names the registry does not know are passed
                // over. The break keeps a component that fits two requested names from being
                // listed twice.
                const TypeInfo* type = TypeRegistry::Find(t);
                if (type && c->type().IsA(*type)) {
                    components.push_back({{"path", World::PathOf(go)}, {"type", c->type().name},
                                          {"fields", WriteFields(static_cast<const void*>(c.get()), c->type())}});
                    break;
                }
            }
        }
        for (Transform* child : go.transform().children()) visit(child->gameObject());
    };
    for (GameObject* r : world.roots()) visit(*r);
    d["objects"] = objects;
    d["components"] = components;
    // Without the hook "ui" is an empty list, so readers find the key either way. "services"
    // differs: it is added only when the world has that subsystem.
    d["ui"] = AutomationHooks::visibleTexts ? Json(AutomationHooks::visibleTexts(world)) : Json::array();
    if (Services* services = world.GetSubsystem<Services>()) services->WriteState(d["services"]);
    d["log"] = log.Take();
    // Names and texts may hold bytes that are not UTF-8 (a scene name from the command line, a
    // path in a log line); they are written with the replacement character.
    return d.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
