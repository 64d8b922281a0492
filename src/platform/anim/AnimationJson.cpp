// The one translation unit that reads animation JSON (nlohmann is slow to compile).

#include "platform/anim/AnimationJson.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Thrown with the place of a fault; caught at the top of each reader.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An empty `where` stands for the document's top level and adds no prefix. Because this never
// returns, functions such as Interpolation can end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Fault(where.empty() ? what : where + ": " + what);
}

// Refuses misspelt fields instead of silently ignoring them. It also proves that `j` is an object,
// so callers can look fields up right after it without a check of their own.
void OnlyFields(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) Fail(where, "unknown field '" + it.key() + "'");
    }
}

float Number(const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    float v = j.get<float>();
    // A value such as 1e39 is valid JSON but too large for a float and becomes infinity, so the
    // test has to come after the conversion. Range checks in the callers can then rely on never
    // seeing NaN.
    if (!std::isfinite(v)) Fail(where, "expected a finite number");
    return v;
}

float NumberField(const Json& j, const char* key, float fallback, const std::string& where) {
    return j.contains(key) ? Number(j[key], where + "." + key) : fallback;
}

bool BoolField(const Json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(where + "." + key, "expected true or false");
    return j[key].get<bool>();
}

// An optional field that is absent and one that holds "" both come back empty, and callers treat
// them alike. `required` only demands presence: a caller that also needs text must test for empty
// itself, as ReadEvent does.
std::string StringField(const Json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) Fail(where, std::string("missing field '") + key + "'");
        return {};
    }
    if (!j[key].is_string()) Fail(where + "." + key, "expected a string");
    return j[key].get<std::string>();
}

Vector3 Triple(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
    return {Number(j[0], where), Number(j[1], where), Number(j[2], where)};
}

Quaternion EulerDegrees(const Json& j, const std::string& where) { return Quaternion::Euler(Triple(j, where)); }

// Names are matched exactly, including case. This is called only when a key states a mode; the
// callers use Smooth for keys that don't.
KeyInterpolation Interpolation(const Json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expected \"smooth\", \"flat\", \"linear\" or \"step\"");
    const std::string s = j.get<std::string>();
    if (s == "smooth") return KeyInterpolation::Smooth;
    if (s == "flat") return KeyInterpolation::Flat;
    if (s == "linear") return KeyInterpolation::Linear;
    if (s == "step") return KeyInterpolation::Step;
    Fail(where, "unknown interpolation '" + s + "' (smooth, flat, linear or step)");
}

std::string Prefixed(std::string_view source, const std::string& message) {
    return std::string(source) + ": " + message;
}

// ---- poses ----

// A bone's value in a pose: [x, y, z] Euler degrees, or {"rotation": [...], "position": [...]}.
PoseBone ReadPoseBone(const Json& j, const std::string& where) {
    // The has flags separate a channel that was not given from one given as zero. Code that lays
    // one pose over another copies only flagged channels, so [0, 0, 0] overrides an inherited
    // rotation while a missing rotation keeps it.
    PoseBone b;
    if (j.is_array()) {
        b.hasRotation = true;
        b.rotation = EulerDegrees(j, where);
        return b;
    }
    OnlyFields(j, where, {"rotation", "position"});
    if (j.contains("rotation")) {
        b.hasRotation = true;
        b.rotation = EulerDegrees(j["rotation"], where + ".rotation");
    }
    if (j.contains("position")) {
        b.hasPosition = true;
        b.position = Triple(j["position"], where + ".position");
    }
    return b;
}

// Reads {"PoseName": {"base": "Other", "Bone": value, ...}, ...} into `out`, resolving bases
// among these poses first and then `outer` (may be null).
void ReadPoses(const Json& j, const std::string& where, const PoseLibrary* outer, PoseLibrary& out) {
    if (!j.is_object()) Fail(where, "expected an object of poses");
    // Holds pointers into `j`, which outlives this call, so the pose bodies aren't copied.
    // Collecting all names before resolving any lets a pose name a base that appears later in the
    // file.
    std::map<std::string, const Json*> pending;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_object()) Fail(where + "." + it.key(), "expected an object of bones");
        pending[it.key()] = &it.value();
    }
    // Names of the poses whose bases are being followed right now. If A is based on B and B on A,
    // resolving A enters A, then B, then meets A again, and the failed insert ends what would be
    // endless recursion.
    std::set<std::string> resolving;
    // Declared before it is assigned so that the lambda can capture it and call itself for a base.
    std::function<const PoseDefinition&(const std::string&, const std::string&)> resolve;
    resolve = [&](const std::string& name, const std::string& from) -> const PoseDefinition& {
        // A pose already built as the base of another is returned at once, so each is read a
        // single time whatever order the loop at the end visits them in.
        if (auto done = out.poses.find(name); done != out.poses.end()) return done->second;
        // Local poses are searched before `outer`, so they hide shared ones of the same name. A
        // pose that names itself as base is therefore a cycle, even when `outer` has a pose of
        // that name to extend.
        auto it = pending.find(name);
        if (it == pending.end()) {
            if (outer)
                if (const PoseDefinition* p = outer->Find(name)) return *p;
            Fail(from, "unknown pose '" + name + "'");
        }
        const std::string at = where + "." + name;
        if (!resolving.insert(name).second) Fail(at, "pose bases form a cycle");
        PoseDefinition def;
        const Json& body = *it->second;
        if (body.contains("base")) {
            if (!body["base"].is_string()) Fail(at + ".base", "expected a pose name");
            // The base is copied, so the changes below leave it untouched for other poses built on
            // it.
            def = resolve(body["base"].get<std::string>(), at + ".base");
        }
        for (auto b = body.begin(); b != body.end(); ++b) {
            if (b.key() == "base") continue;
            PoseBone bone = ReadPoseBone(b.value(), at + "." + b.key());
            // Overlays the base one channel at a time, creating the bone if the base lacks it.
            // Values replace and don't add up: a base rotation of [0, 10, 0] under an own [0, 20,
            // 0] gives 20 degrees, and a bone given only a position keeps the base's rotation.
            PoseBone& slot = def[b.key()];
            if (bone.hasRotation) {
                slot.hasRotation = true;
                slot.rotation = bone.rotation;
            }
            if (bone.hasPosition) {
                slot.hasPosition = true;
                slot.position = bone.position;
            }
        }
        resolving.erase(name);
        return out.poses.emplace(name, std::move(def)).first->second;
    };
    for (const auto& [name, body] : pending) resolve(name, where);
}

// ---- clips ----

struct BoneKeys {
    // Keys of one bone, gathered from pose keys or from a track. An empty list means that the
    // channel is not keyed, which the merge in ReadClip relies on.
    std::vector<Vector3Key> position;
    std::vector<RotationKey> rotation;
};

void ReadTrack(const Json& j, const std::string& where, float length, BoneKeys& keys) {
    OnlyFields(j, where, {"position", "rotation"});
    // Both channels share this reading and checking; `add` only converts the triple and stores it.
    // Each error names the exact key, for example "tracks.Hips.position[2]".
    auto readKeys = [&](const char* channel, auto&& add) {
        if (!j.contains(channel)) return;
        const Json& list = j[channel];
        const std::string at = where + "." + channel;
        // An empty list is refused, so a channel that is present has at least one key. To leave a
        // channel unkeyed, a file omits it.
        if (!list.is_array() || list.empty()) Fail(at, "expected a list of [time, [x, y, z]] keys");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string k = at + "[" + std::to_string(i) + "]";
            const Json& key = list[i];
            if (!key.is_array() || key.size() < 2 || key.size() > 3)
                Fail(k, "expected [time, [x, y, z]] or [time, [x, y, z], interpolation]");
            float t = Number(key[0], k);
            // Both ends are allowed, so a key can sit exactly on the clip's last moment. The order
            // of the keys is not checked here.
            if (t < 0 || t > length) Fail(k, "key time outside the clip");
            KeyInterpolation mode = key.size() == 3 ? Interpolation(key[2], k) : KeyInterpolation::Smooth;
            add(t, key[1], mode, k);
        }
    };
    readKeys("position", [&](float t, const Json& v, KeyInterpolation m, const std::string& k) {
        keys.position.push_back({t, Triple(v, k), m});
    });
    readKeys("rotation", [&](float t, const Json& v, KeyInterpolation m, const std::string& k) {
        keys.rotation.push_back({t, EulerDegrees(v, k), m});
    });
}

// Whole-pose keys: every bone any of them mentions is keyed at every one of them.
void ExpandPoseKeys(const Json& list, const std::string& where, float length, const PoseLibrary& poses,
                    std::map<std::string, BoneKeys>& out) {
    // Works in two passes, because the full set of bones is known only after the last key is read.
    // The first pass resolves each key to a complete pose and notes which bones are rotated or
    // moved; the second writes one key per noted bone at every time.
    if (!list.is_array()) Fail(where, "expected a list of pose keys");
    struct Expanded {
        float time;
        KeyInterpolation mode;
        PoseDefinition bones;
    };
    std::vector<Expanded> keys;
    std::set<std::string> rotated, moved;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string k = where + "[" + std::to_string(i) + "]";
        const Json& key = list[i];
        OnlyFields(key, k, {"t", "pose", "bones", "i"});
        if (!key.contains("t")) Fail(k, "missing field 't'");
        Expanded e{Number(key["t"], k + ".t"), KeyInterpolation::Smooth, {}};
        if (e.time < 0 || e.time > length) Fail(k, "key time outside the clip");
        if (key.contains("i")) e.mode = Interpolation(key["i"], k + ".i");
        std::string poseName = StringField(key, "pose", k, false);
        if (!poseName.empty()) {
            const PoseDefinition* p = poses.Find(poseName);
            if (!p) Fail(k + ".pose", "unknown pose '" + poseName + "'");
            // Copied so that the overrides under "bones" change this key alone and not the named
            // pose.
            e.bones = *p;
        }
        if (key.contains("bones")) {
            const Json& bones = key["bones"];
            if (!bones.is_object()) Fail(k + ".bones", "expected an object of bones");
            for (auto b = bones.begin(); b != bones.end(); ++b) {
                PoseBone v = ReadPoseBone(b.value(), k + ".bones." + b.key());
                // Overrides are laid over the named pose channel by channel, in the same way as
                // ReadPoses lays a pose over its base.
                PoseBone& slot = e.bones[b.key()];
                if (v.hasRotation) slot.hasRotation = true, slot.rotation = v.rotation;
                if (v.hasPosition) slot.hasPosition = true, slot.position = v.position;
            }
        }
        // An empty "bones" object passes this test. Such a key has no values of its own, so the
        // second pass returns every bone keyed elsewhere in the list to its bind pose at that
        // time.
        if (poseName.empty() && !key.contains("bones")) Fail(k, "a pose key needs 'pose' or 'bones'");
        for (const auto& [bone, value] : e.bones) {
            // The two channels are tracked apart, so a bone that is only rotated in these keys
            // gets no position keys.
            if (value.hasRotation) rotated.insert(bone);
            if (value.hasPosition) moved.insert(bone);
        }
        keys.push_back(std::move(e));
    }
    for (const Expanded& e : keys) {
        for (const std::string& bone : rotated) {
            auto it = e.bones.find(bone);
            // A bone missing from this pose gets the identity, which is its bind rotation. If the
            // key at 0 turns only the arm and the key at 1 only the head, the arm is back in its
            // bind pose at 1, and the head starts from its own at 0.
            Quaternion q = it != e.bones.end() && it->second.hasRotation ? it->second.rotation : Quaternion::identity();
            out[bone].rotation.push_back({e.time, q, e.mode});
        }
        for (const std::string& bone : moved) {
            auto it = e.bones.find(bone);
            Vector3 p = it != e.bones.end() && it->second.hasPosition ? it->second.position : Vector3{};
            out[bone].position.push_back({e.time, p, e.mode});
        }
    }
}

// Reads one event and checks its time against the clip, as the AnimationClip constructor requires
// but does not test. File order doesn't matter, since that constructor sorts.
AnimationEvent ReadEvent(const Json& j, const std::string& where, float length) {
    OnlyFields(j, where, {"t", "function", "int", "float", "string"});
    AnimationEvent e;
    if (!j.contains("t")) Fail(where, "missing field 't'");
    e.time = Number(j["t"], where + ".t");
    if (e.time < 0 || e.time > length) Fail(where, "event time outside the clip");
    e.function = StringField(j, "function", where, true);
    if (e.function.empty()) Fail(where + ".function", "empty operation name");
    // The argument has a single kind, so a second one would overwrite the first's. Counting them
    // lets the check at the end refuse such an event instead of keeping whichever was read last.
    int arguments = 0;
    if (j.contains("int")) {
        if (!j["int"].is_number_integer()) Fail(where + ".int", "expected an integer");
        e.argument.kind = AnimationEventArgument::Kind::Int;
        e.argument.intValue = j["int"].get<int>();
        ++arguments;
    }
    if (j.contains("float")) {
        e.argument.kind = AnimationEventArgument::Kind::Float;
        // Whole numbers are accepted here too: {"float": 2} is a Float argument of 2.0, because
        // the field name decides the kind and not the way the number is written.
        e.argument.floatValue = Number(j["float"], where + ".float");
        ++arguments;
    }
    if (j.contains("string")) {
        e.argument.kind = AnimationEventArgument::Kind::String;
        e.argument.stringValue = StringField(j, "string", where, true);
        ++arguments;
    }
    if (arguments > 1) Fail(where, "an event takes at most one argument");
    return e;
}

// Compares the squared distance, so the tolerance is 1e-5 in position units. This absorbs rounding
// in keys that are meant to be equal.
bool SameValue(const Vector3Key& a, const Vector3Key& b) { return (a.value - b.value).sqrMagnitude() < 1e-10f; }

// Gathers the poses first, then the keys that use them, and merges those with the per-bone tracks
// before building curves. Any fault on the way throws, so no partly built clip gets out.
std::shared_ptr<const AnimationClip> ReadClip(const Json& j, const std::string& name, const PoseLibraryResolver& resolver) {
    OnlyFields(j, "", {"length", "loop", "rootBone", "poseLibrary", "poses", "keys", "tracks", "events"});
    if (!j.contains("length")) Fail("", "missing field 'length'");
    const float length = Number(j["length"], "length");
    // The AnimationClip constructor asserts this, so bad input has to be turned into a load error
    // before it gets there.
    if (!(length > 0)) Fail("length", "must be > 0");
    const bool loop = BoolField(j, "loop", false, "");
    std::string rootBone = StringField(j, "rootBone", "", false);
    if (rootBone.empty()) rootBone = "Hips";

    std::shared_ptr<const PoseLibrary> shared;
    if (std::string lib = StringField(j, "poseLibrary", "", false); !lib.empty()) {
        // The resolver may be an empty function, and calling one would throw an exception that
        // Guarded doesn't catch.
        if (!resolver) Fail("poseLibrary", "no pose libraries are available here");
        AnimLoadResult<PoseLibrary> r = resolver(lib);
        if (!r) Fail("poseLibrary", "cannot use '" + lib + "': " + r.error);
        shared = r.value;
    }
    PoseLibrary poses;
    // Copied because the library is shared and const, while the clip's own poses are added to this
    // set.
    if (shared) poses = *shared;
    if (j.contains("poses")) {
        // Read into a separate library because ReadPoses returns a pose it finds in its output
        // without reading it again. If the output already held the shared poses, a clip's
        // redefinition of one would be ignored.
        PoseLibrary local;
        ReadPoses(j["poses"], "poses", shared.get(), local);
        // A local pose replaces a shared one of the same name as a whole. It keeps none of the old
        // bones unless it gets them through a base.
        for (auto& [n, p] : local.poses) poses.poses[n] = std::move(p);
    }

    // Kept apart until both are read, so that a channel keyed in both places can be told from one
    // keyed in a single place.
    std::map<std::string, BoneKeys> fromPoses, fromTracks;
    if (j.contains("keys")) ExpandPoseKeys(j["keys"], "keys", length, poses, fromPoses);
    if (j.contains("tracks")) {
        const Json& tracks = j["tracks"];
        if (!tracks.is_object()) Fail("tracks", "expected an object of bones");
        for (auto it = tracks.begin(); it != tracks.end(); ++it)
            ReadTrack(it.value(), "tracks." + it.key(), length, fromTracks[it.key()]);
    }
    // One source of keys per bone and channel.
    for (auto& [bone, keys] : fromTracks) {
        // Merges into the pose keys, adding the bone if they lack it. Channels are checked one by
        // one, so pose keys may rotate the hips while a track moves them; only the same channel
        // from both sources is a fault.
        BoneKeys& merged = fromPoses[bone];
        if (!keys.position.empty()) {
            if (!merged.position.empty()) Fail("tracks." + bone, "position is keyed both by pose keys and by this track");
            merged.position = std::move(keys.position);
        }
        if (!keys.rotation.empty()) {
            if (!merged.rotation.empty()) Fail("tracks." + bone, "rotation is keyed both by pose keys and by this track");
            merged.rotation = std::move(keys.rotation);
        }
    }
    std::vector<BoneTrack> tracks;
    for (auto& [bone, keys] : fromPoses) {
        // The map yields each bone once and in name order, so track order doesn't depend on the
        // file and the root bone has at most one track.
        BoneTrack t;
        t.bone = bone;
        // Root travel does not repeat across a loop, so a root path that ends elsewhere than it
        // starts is not made periodic.
        bool wrapPosition = loop;
        if (bone == rootBone && !keys.position.empty()) {
            // Finds the earliest and latest keys by time, since the list need not be sorted. The
            // test for empty above matters, as both iterators are dereferenced.
            auto [first, last] = std::minmax_element(keys.position.begin(), keys.position.end(),
                                                     [](const Vector3Key& a, const Vector3Key& b) { return a.time < b.time; });
            // A walk whose root goes from z = 0 to z = 1.4 must not blend back to 0 at the seam;
            // RootDisplacement adds the 1.4 once per pass instead. A root that only bobs and ends
            // where it began still wraps, as does one with a single key, where first and last are
            // the same.
            wrapPosition = loop && SameValue(*first, *last);
        }
        if (!keys.position.empty()) t.position = PositionCurve(std::move(keys.position), length, wrapPosition);
        if (!keys.rotation.empty()) t.rotation = RotationCurve(std::move(keys.rotation), length, loop);
        tracks.push_back(std::move(t));
    }
    std::vector<AnimationEvent> events;
    if (j.contains("events")) {
        const Json& list = j["events"];
        if (!list.is_array()) Fail("events", "expected a list of events");
        for (size_t i = 0; i < list.size(); ++i)
            events.push_back(ReadEvent(list[i], "events[" + std::to_string(i) + "]", length));
    }
    return std::make_shared<AnimationClip>(name, length, loop, std::move(tracks), std::move(events), rootBone);
}

// ---- controllers ----

AnimatorParameterType ParameterType(const std::string& s, const std::string& where) {
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "int") return AnimatorParameterType::Int;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    Fail(where, "unknown parameter type '" + s + "' (float, int, bool or trigger)");
}

AnimatorConditionMode ConditionMode(const std::string& s, const std::string& where) {
    // The spellings are those of the enumerators and are matched exactly. A new mode needs a row
    // here and a place in the error text below.
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (const auto& [n, m] : modes)
        if (s == n) return m;
    Fail(where, "unknown test '" + s + "' (If, IfNot, Greater, Less, Equals or NotEqual)");
}

// Turns the parameter's name into its index in the controller, so the parameters must be read and
// indexed before any transition is.
AnimatorCondition ReadCondition(const Json& j, const std::string& where, const AnimatorController& c) {
    AnimatorCondition cond;
    std::string param;
    if (j.is_string()) {
        // "Name" is If, "!Name" is IfNot.
        param = j.get<std::string>();
        // Only the short form treats a leading "!" as negation. A parameter whose name really
        // starts with "!" can still be reached through the array form.
        if (!param.empty() && param[0] == '!') {
            param.erase(0, 1);
            cond.mode = AnimatorConditionMode::IfNot;
        }
    } else if (j.is_array() && (j.size() == 2 || j.size() == 3) && j[0].is_string() && j[1].is_string()) {
        param = j[0].get<std::string>();
        cond.mode = ConditionMode(j[1].get<std::string>(), where);
        bool numeric = cond.mode != AnimatorConditionMode::If && cond.mode != AnimatorConditionMode::IfNot;
        // If and IfNot take two elements, the other tests three. ["Speed", "Greater", 0.1] passes,
        // while ["Speed", "Greater"] and ["Jump", "If", 1] fail, each with its own message.
        if (numeric != (j.size() == 3)) Fail(where, numeric ? "this test needs a value" : "this test takes no value");
        if (numeric) cond.threshold = Number(j[2], where);
    } else {
        Fail(where, "expected \"Param\", \"!Param\" or [\"Param\", \"Test\", value]");
    }
    cond.parameter = c.FindParameter(param);
    if (cond.parameter < 0) Fail(where, "unknown parameter '" + param + "'");
    return cond;
}

// Used for a state's own transitions and for those from any state. `stateIndex` already covers
// every state, so a transition may lead to one that appears later in the file.
AnimatorTransition ReadTransition(const Json& j, const std::string& where, const AnimatorController& c,
                                  const std::map<std::string, int>& stateIndex, float defaultDuration) {
    OnlyFields(j, where, {"to", "when", "exitTime", "duration", "fixedDuration", "offset", "canTransitionToSelf"});
    AnimatorTransition t;
    std::string to = StringField(j, "to", where, true);
    auto it = stateIndex.find(to);
    if (it == stateIndex.end()) Fail(where + ".to", "unknown state '" + to + "'");
    t.destination = it->second;
    if (j.contains("when")) {
        const Json& when = j["when"];
        if (!when.is_array()) Fail(where + ".when", "expected a list of conditions");
        for (size_t i = 0; i < when.size(); ++i)
            t.conditions.push_back(ReadCondition(when[i], where + ".when[" + std::to_string(i) + "]", c));
    }
    if (j.contains("exitTime")) {
        // Presence alone turns the exit time on, so "exitTime": 0 differs from leaving the field
        // out.
        t.hasExitTime = true;
        t.exitTime = Number(j["exitTime"], where + ".exitTime");
    }
    // A transition without its own duration takes the controller's "transitionDuration", which is
    // 0.1 when that is absent too.
    t.duration = NumberField(j, "duration", defaultDuration, where);
    t.fixedDuration = BoolField(j, "fixedDuration", true, where);
    t.offset = NumberField(j, "offset", 0.0f, where);
    t.canTransitionToSelf = BoolField(j, "canTransitionToSelf", false, where);
    return t;
}

// Fields other than "type" depend on the behaviour, so they are passed on by name without a list
// of allowed ones. A misspelt field is not reported here.
StateBehaviourDesc ReadBehaviour(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object with a 'type'");
    StateBehaviourDesc desc;
    desc.type = StringField(j, "type", where, true);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        const Json& v = it.value();
        // The order of the tests matters: is_number is true for integers as well, so the integer
        // test has to come first. A value written 2 is stored as an int and 2.0 as a float.
        if (v.is_boolean()) desc.values[it.key()] = v.get<bool>();
        else if (v.is_number_integer()) desc.values[it.key()] = v.get<int>();
        else if (v.is_number()) desc.values[it.key()] = v.get<float>();
        else if (v.is_string()) desc.values[it.key()] = v.get<std::string>();
        else Fail(where + "." + it.key(), "expected a bool, number or string");
    }
    return desc;
}

// The order is fixed by what depends on what: parameters, a first Finalize so that conditions can
// find them, state indices, states, transitions from any state, entry, then a final Finalize. The
// first Finalize runs before any state exists, so its "has no states" result is expected and let
// through; that text must match the one Finalize returns.
std::shared_ptr<const AnimatorController> ReadController(const Json& j, const std::string& name, const ClipResolver& clips) {
    OnlyFields(j, "", {"parameters", "entry", "transitionDuration", "states", "anyState"});
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    const float defaultDuration = NumberField(j, "transitionDuration", 0.1f, "");

    if (j.contains("parameters")) {
        const Json& params = j["parameters"];
        if (!params.is_object()) Fail("parameters", "expected an object of parameters");
        for (auto it = params.begin(); it != params.end(); ++it) {
            const std::string at = "parameters." + it.key();
            AnimatorParameter p;
            p.name = it.key();
            const Json& v = it.value();
            // The short form "Speed": "float" gives only the type and leaves the default as
            // AnimatorParameter sets it.
            if (v.is_string()) {
                p.type = ParameterType(v.get<std::string>(), at);
            } else {
                OnlyFields(v, at, {"type", "default"});
                p.type = ParameterType(StringField(v, "type", at, true), at);
                if (v.contains("default")) {
                    const Json& d = v["default"];
                    const std::string dat = at + ".default";
                    // The declared type decides what the default may be. A Float accepts 1 as well
                    // as 1.0, but an Int refuses 1.0.
                    switch (p.type) {
                        case AnimatorParameterType::Float: p.defaultFloat = Number(d, dat); break;
                        case AnimatorParameterType::Int:
                            if (!d.is_number_integer()) Fail(dat, "expected an integer");
                            p.defaultInt = d.get<int>();
                            break;
                        case AnimatorParameterType::Bool:
                        case AnimatorParameterType::Trigger:
                            if (!d.is_boolean()) Fail(dat, "expected true or false");
                            p.defaultBool = d.get<bool>();
                            break;
                    }
                }
            }
            c->parameters.push_back(std::move(p));
        }
    }
    // Parameter lookups below need the index.
    if (std::string e = c->Finalize(); !e.empty() && e != "has no states") Fail("parameters", e);

    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
        Fail("states", "expected an object with at least one state");
    const Json& states = j["states"];
    // Numbers all states before reading any, giving 0, 1, 2 in file order. The next loop walks the
    // same object and appends in the same order, so each number is also the state's position in
    // `c->states`.
    std::map<std::string, int> stateIndex;
    for (auto it = states.begin(); it != states.end(); ++it)
        stateIndex.emplace(it.key(), static_cast<int>(stateIndex.size()));
    for (auto it = states.begin(); it != states.end(); ++it) {
        const std::string at = "states." + it.key();
        const Json& s = it.value();
        OnlyFields(s, at, {"clip", "speed", "loop", "transitions", "behaviours"});
        AnimatorState state;
        state.name = it.key();
        // A state may have no clip. If it names one that can't be loaded, the whole controller
        // fails, and the message carries the resolver's own error.
        if (std::string clip = StringField(s, "clip", at, false); !clip.empty()) {
            AnimLoadResult<AnimationClip> r = clips(clip);
            if (!r) Fail(at + ".clip", "cannot use '" + clip + "': " + r.error);
            state.clip = r.value;
        }
        state.speed = NumberField(s, "speed", 1.0f, at);
        // Follows the clip's own loop flag unless the state sets one; a state without a clip
        // defaults to false.
        state.loop = BoolField(s, "loop", state.clip && state.clip->loop(), at);
        if (s.contains("transitions")) {
            const Json& list = s["transitions"];
            if (!list.is_array()) Fail(at + ".transitions", "expected a list of transitions");
            for (size_t i = 0; i < list.size(); ++i)
                state.transitions.push_back(
                    ReadTransition(list[i], at + ".transitions[" + std::to_string(i) + "]", *c, stateIndex, defaultDuration));
        }
        if (s.contains("behaviours")) {
            const Json& list = s["behaviours"];
            if (!list.is_array()) Fail(at + ".behaviours", "expected a list of behaviours");
            for (size_t i = 0; i < list.size(); ++i)
                state.behaviours.push_back(ReadBehaviour(list[i], at + ".behaviours[" + std::to_string(i) + "]"));
        }
        c->states.push_back(std::move(state));
    }
    if (j.contains("anyState")) {
        const Json& list = j["anyState"];
        if (!list.is_array()) Fail("anyState", "expected a list of transitions");
        for (size_t i = 0; i < list.size(); ++i)
            c->anyStateTransitions.push_back(
                ReadTransition(list[i], "anyState[" + std::to_string(i) + "]", *c, stateIndex, defaultDuration));
    }
    // Without an entry, or with an empty one, `entryState` keeps the value it already has.
    if (std::string entry = StringField(j, "entry", "", false); !entry.empty()) {
        auto it = stateIndex.find(entry);
        if (it == stateIndex.end()) Fail("entry", "unknown state '" + entry + "'");
        c->entryState = it->second;
    }
    // States and transitions are in place now, so unlike the first call every error counts.
    if (std::string e = c->Finalize(); !e.empty()) Fail("", e);
    return c;
}

// Runs a reader and turns its faults and the JSON library's own exceptions, such as syntax errors,
// into an error text that starts with the source. The value is assigned only if the reader
// finishes. Other exceptions, such as a failed allocation, pass through to the caller.
template <class T, class F>
AnimLoadResult<T> Guarded(std::string_view source, F&& read) {
    AnimLoadResult<T> result;
    try {
        result.value = read();
    } catch (const Fault& f) {
        result.error = Prefixed(source, f.what());
    } catch (const Json::exception& e) {
        result.error = Prefixed(source, e.what());
    }
    return result;
}

}  // namespace

AnimLoadResult<PoseLibrary> ParsePoseLibrary(std::string_view text, std::string_view source) {
    return Guarded<PoseLibrary>(source, [&] {
        // Parsing happens inside the guarded function in all three entry points; outside it, a
        // syntax error would escape as an exception.
        Json j = Json::parse(text);
        OnlyFields(j, "", {"poses"});
        auto lib = std::make_shared<PoseLibrary>();
        // A library has no outer poses, so its bases must be in the same text. Without "poses" the
        // result is an empty library and not an error.
        if (j.contains("poses")) ReadPoses(j["poses"], "poses", nullptr, *lib);
        return std::shared_ptr<const PoseLibrary>(std::move(lib));
    });
}

AnimLoadResult<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view name,
                                                 const PoseLibraryResolver& poses) {
    // The name serves both as the clip's name and as the prefix of any error message.
    return Guarded<AnimationClip>(name, [&] { return ReadClip(Json::parse(text), std::string(name), poses); });
}

AnimLoadResult<AnimatorController> ParseAnimatorController(std::string_view text, std::string_view name,
                                                           const ClipResolver& clips) {
    // `clips` is called while the states are being read, so clips are resolved during the parse
    // and the finished controller already holds them.
    return Guarded<AnimatorController>(name, [&] { return ReadController(Json::parse(text), std::string(name), clips); });
}

}  // namespace engine
