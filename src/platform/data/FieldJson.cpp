/*
 * Converts JSON to reflected values in memory and back, driven by FieldType and TypeInfo
 * descriptions instead of code for each class. Text goes through a depth scan and then the
 * nlohmann parser. ReadFields matches the keys of an object to fields and hands each value to
 * ReadValue, which calls ReadFields again for records and itself for list elements. ReadContext
 * carries the location text, the fault list and the queue of unresolved references down that
 * recursion, so a bad value is reported and reading goes on. WriteValue and WriteFields follow the
 * same recursion for output.
 */
#include "platform/data/FieldJson.h"

#include <cmath>
#include <limits>

#include "platform/core/FileText.h"
#include "platform/core/World.h"

namespace engine {

namespace {
constexpr int kMaxDepth = 64;

// Nesting depth of a JSON text, strings skipped; -1 when it exceeds the limit.
int nestingDepth(const std::string& text) {
    // Only brackets are counted, without matching [ to ], because malformed text is left for the
    // parser to refuse. The text [{"a": [1]}] gives 3.
    int depth = 0, maxDepth = 0;
    bool inString = false, escape = false;
    for (char c : text) {
        if (inString) {
            // A backslash covers exactly one following character, so the inner quote of "a\"["
            // does not end the string and the bracket after it is not counted.
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // Depth 64 still passes; the 65th open bracket ends the scan at once.
            if (++depth > kMaxDepth) return -1;
            maxDepth = std::max(maxDepth, depth);
        } else if (c == ']' || c == '}') --depth;
    }
    return maxDepth;
}

// Returns void so that ReadValue can report and leave in one statement. With a null error list the
// message is dropped, but the value is still refused.
void fault(const ReadContext& ctx, const std::string& msg) {
    if (ctx.errors) ctx.errors->push_back(ctx.where + ": " + msg);
}

std::string describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}

bool readFloat(const Json& v, float& out, const ReadContext& ctx) {
    if (!v.is_number()) {
        fault(ctx, "expected a number, found " + describe(v));
        return false;
    }
    double d = v.get<double>();
    // The limit is tested on the double, before narrowing. 1e30 is well below the largest float,
    // about 3.4e38, so the cast cannot produce infinity.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) {
        fault(ctx, "number out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Accepts a list of exactly n numbers, or an object whose one-letter keys select the slot: letter
// i of keys fills out[i]. A failure can leave out partly written, so callers pass a local buffer
// and copy it to the field only on true.
bool readFloats(const Json& v, float* out, size_t n, const ReadContext& ctx, const char* keys) {
    if (v.is_array()) {
        if (v.size() != n) {
            fault(ctx, "expected a list of " + std::to_string(n) + " numbers");
            return false;
        }
        for (size_t i = 0; i < n; ++i)
            if (!readFloat(v[i], out[i], ctx)) return false;
        return true;
    }
    if (v.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            std::string k(1, keys[i]);
            // An absent key leaves its slot as the caller set it. The contains test must come
            // first, because operator[] on a const Json requires the key to exist.
            if (v.contains(k) && !readFloat(v[k], out[i], ctx)) return false;
        }
        // Refuses extra keys after the known ones are read, so {"x": 1, "q": 2} fails as a whole
        // even though x was good.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key().size() != 1 || std::string(keys, n).find(it.key()[0]) == std::string::npos) {
                fault(ctx, "unknown key '" + it.key() + "'");
                return false;
            }
        return true;
    }
    fault(ctx, "expected a list of " + std::to_string(n) + " numbers, found " + describe(v));
    return false;
}

}  // namespace

// The label in what starts each error text. The result is assigned only after the whole text has
// parsed, so on false out still holds its earlier value.
bool ParseJsonText(const std::string& text, const std::string& what, Json& out, std::string& error) {
    if (nestingDepth(text) < 0) {
        error = what + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        // Parse errors, and numbers too large for a double.
        error = what + ": " + e.what();
        return false;
    }
    return true;
}

// The byte limit is handed to the read step, ahead of the depth scan and the parse. The path
// doubles as the label in parse errors.
bool ParseJsonFile(const std::string& path, Json& out, std::string& error, size_t maxBytes) {
    std::string text;
    if (!ReadFileText(path, maxBytes, text, error)) return false;
    return ParseJsonText(text, path, out, error);
}

// The kind decides what address is cast to, so address and type must describe the same object;
// nothing here can verify that. Numbers, vectors and colours are stored only once the whole value
// is good. Records and lists are filled in place, so a fault in one part does not undo the others.
void ReadValue(const Json& v, void* address, const FieldType& type, const ReadContext& ctx) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return fault(ctx, "expected true or false, found " + describe(v));
            *static_cast<bool*>(address) = v.get<bool>();
            return;
        case FieldKind::Int: {
            if (!v.is_number_integer()) {
                if (v.is_number_float()) {
                    // A whole number written as 3.0 or 1e3 arrives as a float and is still
                    // accepted, while 2.5 falls through to the fault below.
                    double d = v.get<double>();
                    if (std::isfinite(d) && d == std::floor(d)) {
                        // Tested before the cast, since converting a double that does not fit an
                        // int is undefined behaviour.
                        if (std::fabs(d) > 2147483647.0) return fault(ctx, "whole number out of range");
                        *static_cast<int*>(address) = static_cast<int>(d);
                        return;
                    }
                }
                return fault(ctx, "expected a whole number, found " + describe(v));
            }
            // The parser stores non-negative integers as unsigned, and those must be compared
            // unsigned: 18446744073709551615 read as int64_t would be -1 and pass the range test.
            if (v.is_number_unsigned() ? v.get<uint64_t>() > 2147483647ull
                                       : (v.get<int64_t>() > std::numeric_limits<int>::max() ||
                                          v.get<int64_t>() < std::numeric_limits<int>::min()))
                return fault(ctx, "whole number out of range");
            *static_cast<int*>(address) = static_cast<int>(v.get<int64_t>());
            return;
        }
        case FieldKind::Float: {
            float f;
            if (readFloat(v, f, ctx)) *static_cast<float*>(address) = f;
            return;
        }
        case FieldKind::String:
            if (!v.is_string()) return fault(ctx, "expected a string, found " + describe(v));
            *static_cast<std::string*>(address) = v.get<std::string>();
            return;
        case FieldKind::Vector2: {
            float f[2];
            if (readFloats(v, f, 2, ctx, "xy")) *static_cast<Vector2*>(address) = {f[0], f[1]};
            return;
        }
        case FieldKind::Vector3: {
            auto* dst = static_cast<Vector3*>(address);
            // Starts from the present components so that the object form can change just some of
            // them: {"y": 2} read over (1, 5, 3) gives (1, 2, 3).
            float f[3] = {dst->x, dst->y, dst->z};
            if (readFloats(v, f, 3, ctx, "xyz")) *dst = {f[0], f[1], f[2]};
            return;
        }
        case FieldKind::Vector4: {
            auto* dst = static_cast<Vector4*>(address);
            float f[4] = {dst->x, dst->y, dst->z, dst->w};
            if (readFloats(v, f, 4, ctx, "xyzw")) *dst = {f[0], f[1], f[2], f[3]};
            return;
        }
        case FieldKind::Quaternion: {
            // Euler degrees [x, y, z], or {"quat": [x, y, z, w]}.
            auto* dst = static_cast<Quaternion*>(address);
            // Tested before the Euler form, because readFloats would refuse "quat" as an unknown
            // key.
            if (v.is_object() && v.contains("quat")) {
                float f[4];
                ReadContext inner = ctx;
                if (readFloats(v["quat"], f, 4, inner, "xyzw")) *dst = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
                return;
            }
            float f[3];
            if (readFloats(v, f, 3, ctx, "xyz")) *dst = Quaternion::Euler(f[0], f[1], f[2]);
            return;
        }
        case FieldKind::Color: {
            auto* dst = static_cast<Color*>(address);
            if (v.is_string()) {
                std::string s = v.get<std::string>();
                // The # is optional: "#FF8000" and "FF8000" both leave six digits to check. The
                // size test keeps an empty string away from substr, and it then fails the length
                // check.
                std::string hex = s.size() && s[0] == '#' ? s.substr(1) : s;
                bool ok = (hex.size() == 6 || hex.size() == 8) &&
                          hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
                if (!ok) return fault(ctx, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                *dst = Color::FromHex(s.c_str());
                return;
            }
            if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
                // Alpha starts at 1, so a list of three numbers such as [1, 0.5, 0] gives an
                // opaque colour.
                float f[4] = {0, 0, 0, 1};
                for (size_t i = 0; i < v.size(); ++i)
                    if (!readFloat(v[i], f[i], ctx)) return;
                *dst = {f[0], f[1], f[2], f[3]};
                return;
            }
            return fault(ctx, "expected a colour (\"#RRGGBB\" or [r, g, b, a])");
        }
        case FieldKind::Rect: {
            float f[4];
            // The list test keeps out the keyed object form that readFloats would take. The second
            // branch tests it again so that a faulty list, already reported by readFloats, does
            // not get a second message.
            if (v.is_array() && readFloats(v, f, 4, ctx, "xywh")) *static_cast<Rect*>(address) = {f[0], f[1], f[2], f[3]};
            else if (!v.is_array()) fault(ctx, "expected [x, y, width, height]");
            return;
        }
        case FieldKind::Enum: {
            if (v.is_string()) {
                std::string s = v.get<std::string>();
                // Names must match exactly, including case. When none does, the message lists the
                // accepted names.
                for (const auto& [n, val] : type.enumValues)
                    if (n == s) return type.setEnum(address, val);
                std::string names;
                for (const auto& [n, val] : type.enumValues) names += (names.empty() ? "" : ", ") + n;
                return fault(ctx, "'" + s + "' is not one of " + names);
            }
            if (v.is_number_integer()) {
                int i = static_cast<int>(v.get<int64_t>());
                for (const auto& [n, val] : type.enumValues)
                    if (val == i) return type.setEnum(address, val);
                return fault(ctx, "no value " + std::to_string(i) + " in " + type.name);
            }
            return fault(ctx, "expected a name of " + type.name + ", found " + describe(v));
        }
        case FieldKind::LayerMask: {
            auto* dst = static_cast<LayerMask*>(address);
            if (v.is_number_integer()) {
                // A whole number is taken as the mask's bits directly, which is the form
                // WriteValue produces.
                dst->value = static_cast<unsigned>(v.get<int64_t>());
                return;
            }
            if (!v.is_array()) return fault(ctx, "expected a list of layer names");
            // Collected in a local, so an unknown name leaves the old mask in place. Layers 2 and
            // 5 give 4 + 32 = 36, a repeated name changes nothing, and an empty list gives 0.
            unsigned mask = 0;
            for (const Json& n : v) {
                int l = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
                if (l < 0) return fault(ctx, "unknown layer " + n.dump());
                mask |= 1u << l;
            }
            dst->value = mask;
            return;
        }
        case FieldKind::ObjectRef: {
            if (v.is_null()) return type.setRef(address, nullptr);
            if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
                return fault(ctx, "expected a reference {\"ref\": \"id\"} or null");
            if (!ctx.refs) return fault(ctx, "references are not allowed here");
            std::string child;
            if (v.contains("child")) {
                if (!v["child"].is_string()) return fault(ctx, "\"child\" must be a path string");
                child = v["child"].get<std::string>();
            }
            // The target may not exist yet, so the field's address is queued with the id. The
            // field must stay at that address until the queue is resolved.
            ctx.refs->push_back({address, &type, v["ref"].get<std::string>(), child, ctx.where});
            return;
        }
        case FieldKind::Asset: {
            if (v.is_null()) return type.clearAsset(address);
            if (!v.is_string()) return fault(ctx, "expected the name of " + type.name + ", found " + describe(v));
            std::string name = v.get<std::string>();
            if (!type.loadAsset(address, name)) return fault(ctx, "no " + type.assetType + " named '" + name + "'");
            return;
        }
        case FieldKind::Record: {
            if (!v.is_object()) return fault(ctx, "expected an object of " + type.name + " fields");
            ReadFields(v, address, *type.record, ctx, {});
            return;
        }
        case FieldKind::List: {
            if (!v.is_array()) return fault(ctx, "expected a list, found " + describe(v));
            if (v.size() > 100000) return fault(ctx, "list too long");
            // Sized once before any element is read, so the element addresses passed down,
            // including those queued for references, are not moved by later growth within this
            // loop.
            type.listResize(address, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                ReadContext inner = ctx;
                // Adds the index to the location, so a fault in the third element reads like field
                // 'items'[2].
                inner.where = ctx.where + "[" + std::to_string(i) + "]";
                ReadValue(v[i], type.listAt(address, i), *type.element, inner);
            }
            return;
        }
    }
}

void ReadFields(const Json& object, void* self, const TypeInfo& type, const ReadContext& ctx,
                std::initializer_list<const char*> skipKeys) {
    // nlohmann::json keeps object keys sorted, so fields are set in key order and not in the order
    // written in the file. Fields without a key are not touched.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        for (const char* k : skipKeys)
            if (key == k) skip = true;
        if (skip) continue;
        // A fresh copy for each key keeps the location text of one field from leaking into the
        // next.
        ReadContext inner = ctx;
        inner.where = ctx.where + ", field '" + key + "'";
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            fault(inner, "no such field in " + type.name);
            continue;
        }
        if (f->isProperty()) {
            // A property has no address to read into, so the value goes through a temporary.
            // Filling it from the getter first lets a partial value such as {"y": 2} keep the
            // other components.
            std::shared_ptr<void> tmp = f->type->makeValue();
            f->get(self, tmp.get());
            ReadValue(it.value(), tmp.get(), *f->type, inner);
            if (f->type->kind == FieldKind::ObjectRef) {
                fault(inner, "references cannot be set through a property");
                continue;
            }
            f->set(self, tmp.get());
        } else {
            ReadValue(it.value(), f->address(self), *f->type, inner);
        }
    }
}

// Picks forms that ReadValue also knows, such as Euler angles for a rotation and a name for an
// enum. Recurses through WriteFields for records and through itself for list elements.
Json WriteValue(const void* address, const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(address);
        case FieldKind::Int: return *static_cast<const int*>(address);
        case FieldKind::Float: {
            float f = *static_cast<const float*>(address);
            // JSON has no notation for NaN or infinity, so those become null.
            return std::isfinite(f) ? Json(f) : Json(nullptr);
        }
        case FieldKind::String: return *static_cast<const std::string*>(address);
        case FieldKind::Vector2: {
            auto v = *static_cast<const Vector2*>(address);
            return Json::array({v.x, v.y});
        }
        case FieldKind::Vector3: {
            auto v = *static_cast<const Vector3*>(address);
            return Json::array({v.x, v.y, v.z});
        }
        case FieldKind::Vector4: {
            auto v = *static_cast<const Vector4*>(address);
            return Json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quaternion: {
            Vector3 e = static_cast<const Quaternion*>(address)->eulerAngles();
            return Json::array({e.x, e.y, e.z});
        }
        case FieldKind::Color: {
            auto c = *static_cast<const Color*>(address);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Rect: {
            auto r = *static_cast<const Rect*>(address);
            return Json::array({r.x, r.y, r.width, r.height});
        }
        case FieldKind::Enum: {
            int val = type.getEnum(address);
            // If two names share a value, the first one listed is written. A value without a name
            // is written as its number.
            for (const auto& [n, x] : type.enumValues)
                if (x == val) return n;
            return val;
        }
        case FieldKind::LayerMask: return static_cast<const LayerMask*>(address)->value;
        case FieldKind::ObjectRef: {
            Object* o = type.getRef(address);
            if (!o) return nullptr;
            // A reference to a component is written as the path of its object, so it looks the
            // same as a reference to the object itself.
            if (auto* go = dynamic_cast<GameObject*>(o)) return Json{{"ref", World::PathOf(*go)}};
            if (auto* c = dynamic_cast<Component*>(o)) return Json{{"ref", World::PathOf(c->gameObject())}};
            return nullptr;
        }
        case FieldKind::Asset: {
            std::string n = type.assetName(address);
            return n.empty() ? Json(nullptr) : Json(n);
        }
        case FieldKind::Record: return WriteFields(address, *type.record);
        case FieldKind::List: {
            Json arr = Json::array();
            size_t n = type.listSize(address);
            // The cast is needed because listAt takes a mutable address; the elements are only
            // read.
            for (size_t i = 0; i < n; ++i) arr.push_back(WriteValue(type.listAt(const_cast<void*>(address), i), *type.element));
            return arr;
        }
    }
    return nullptr;
}

Json WriteFields(const void* self, const TypeInfo& type) {
    Json obj = Json::object();
    for (const FieldInfo& f : type.fields()) {
        if (f.isProperty()) {
            // The getter needs storage to write to, so a property is copied into a temporary that
            // lives until its JSON has been built.
            std::shared_ptr<void> tmp = f.type->makeValue();
            f.get(self, tmp.get());
            obj[f.name] = WriteValue(tmp.get(), *f.type);
        } else {
            obj[f.name] = WriteValue(f.address(const_cast<void*>(self)), *f.type);
        }
    }
    return obj;
}

}  // namespace engine
