/*
 * Builds game objects from JSON: whole scenes, templates placed in scenes or instantiated at run
 * time, and settings records. Each file gets its own Build, which collects ids and pending
 * references while buildObject walks the tree; a template opens a nested Build and becomes part of
 * its parent's tree. The order is fixed: create the objects asleep, resolve references, check
 * names, then wake the roots. Most faults are gathered as messages and skipped, so one bad value
 * does not stop the rest. The Check functions run the same building code in a scratch world
 * without waking anything.
 */
#include "platform/data/SceneLoader.h"

#include <filesystem>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/data/FieldJson.h"
#include "platform/data/LoadCheck.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"

namespace engine {

// A template is kept as parsed JSON, not as live objects, and every copy is built from it afresh.
// The flag is mutable because Prefab holds this data as const.
struct Prefab::Data {
    std::string file;
    Json root;
    // The names in the template are checked the first time it is built; later copies are the
    // same data.
    mutable bool checked = false;
};

Prefab::Prefab(std::string name, std::shared_ptr<const Data> data) : name_(std::move(name)), data_(std::move(data)) {}

namespace {

constexpr int kMaxTemplateNesting = 16;
// Objects one scene load or one Instantiate may create, templates expanded. The biggest scene
// of the game has under 2,000; a file past this is hostile or broken, and building millions of
// objects would hang the game.
int gMaxBuiltObjects = kDefaultMaxBuiltObjects;

// One file being built: its ids and the references waiting for them.
struct Build {
    Build(World& w, std::string f, std::vector<std::string>* e, int depth = 0, bool check = true)
        : world(w), file(std::move(f)), errors(e), templateDepth(depth), checkNames(check) {}
    World& world;
    std::string file;
    // Ids belong to one file. Two copies of a template can therefore use the same ids without a
    // clash, and the outer file cannot see them.
    std::unordered_map<std::string, GameObject*> ids;
    // A reference may name an object further down the file, so it waits here until the whole tree
    // exists.
    std::vector<PendingRef> refs;
    // Shared by all nested builds, so faults inside templates reach the caller's one list.
    std::vector<std::string>* errors;
    // 0 for the build a load starts with, one more for each template level.
    int templateDepth = 0;
    bool checkNames = true;
    // Objects this file wrote components on, for the name checks once its references are
    // resolved. Every component of such an object is checked: a component this file adds can
    // be what another one (from a template) needs, like an animation event's receiver.
    std::vector<Ref<GameObject>> written;
    Build* outer = nullptr;  // the build this template is expanded into
    int created = 0;         // objects created by the whole expansion (counted on the outermost)
    bool overflowed = false;

    // Follows outer to the top, so all nested templates draw on one object budget.
    Build& outermost() { return outer ? outer->outermost() : *this; }
};

void fault(Build& b, const std::string& where, const std::string& msg) { b.errors->push_back(where + ": " + msg); }

std::string objectWhere(const Build& b, const std::string& path) { return b.file + ": object '" + path + "'"; }

// Returns whether the key is present, not whether its value was good. Callers fill dst with the
// current value first, so a rejected value has something sensible to fall back on.
bool readTransformValue(Build& b, const Json& obj, const char* key, void* dst, const FieldType& type,
                        const std::string& where) {
    if (!obj.contains(key)) return false;
    ReadContext ctx{where + ", " + key, b.errors, nullptr};
    ReadValue(obj[key], dst, type, ctx);
    return true;
}

// Declared early because buildObject and buildTemplate call each other.
GameObject* buildObject(Build& b, const Json& obj, Transform* parent, const std::string& parentPath);

// Turns each waiting reference into a pointer in three steps: id to object, optional child below
// it, then the object or component the field's type wants. A step that fails adds a message and
// leaves the field untouched.
void resolveRefs(Build& b) {
    for (const PendingRef& r : b.refs) {
        auto it = b.ids.find(r.id);
        if (it == b.ids.end()) {
            b.errors->push_back(r.where + ": no object with id '" + r.id + "' in " + b.file);
            continue;
        }
        GameObject* go = it->second;
        // The child part is how a file reaches inside a template it places: the template's own ids
        // are out of sight, but its root has an id here and "Hand" can be found below it.
        if (!r.child.empty()) {
            Transform* t = go->transform().Find(r.child);
            if (!t) {
                b.errors->push_back(r.where + ": '" + r.id + "' has no child '" + r.child + "'");
                continue;
            }
            go = &t->gameObject();
        }
        // The field may want the object itself or one of its components; null means this object
        // has nothing of that type.
        Object* target = r.type->resolve(go);
        if (!target) {
            b.errors->push_back(r.where + ": object '" + World::PathOf(*go) + "' has no " + r.type->name);
            continue;
        }
        r.type->setRef(r.field, target);
    }
    b.refs.clear();
}

// Names in the file's values (operations, types, event receivers), once every object and
// reference of the file exists.
void checkNames(Build& b) {
    // An object that is gone by now gives null and is skipped. The list is emptied even when
    // checks are off.
    if (b.checkNames)
        for (const Ref<GameObject>& o : b.written)
            if (const GameObject* go = o.get())
                for (const auto& c : go->components()) CheckLoadedComponent(b.file, *c, *b.errors);
    b.written.clear();
}

// Writes the listed components onto an object that may already have some from its template. A bad
// entry is reported and skipped; the others still apply.
void applyComponents(Build& b, GameObject& go, const Json& list, const std::string& where) {
    if (!list.is_array()) return fault(b, where, "\"components\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        // Entries are counted from 1 in messages, until the type name is known and replaces the
        // number.
        std::string cwhere = where + ", component #" + std::to_string(i + 1);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            fault(b, cwhere, "a component needs a \"type\" name");
            continue;
        }
        std::string typeName = c["type"].get<std::string>();
        cwhere = where + ", component " + typeName;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) {
            fault(b, cwhere, "unknown component type");
            continue;
        }
        Component* comp = nullptr;
        // An object has exactly one transform, so a transform type takes the place of the present
        // one instead of being added next to it.
        if (type->IsA(Transform::StaticType())) {
            comp = go.UseTransformType(*type);
            if (!comp) {
                fault(b, cwhere, "cannot be used as this object's transform");
                continue;
            }
        } else {
            // An existing component of the same type is reused, so a scene can override single
            // fields of a template's component. For the same reason, two entries of one type in a
            // list write to the same component.
            comp = go.GetComponent(*type);
            if (comp && &comp->type() != type) comp = nullptr;  // a subclass is a different component
            if (!comp) comp = go.AddComponent(*type);
        }
        if (!comp) {
            fault(b, cwhere, "this type cannot be created from data");
            continue;
        }
        // References go to this file's list, so an override placed on a template object uses the
        // ids of the file that wrote it, not the template's.
        ReadContext ctx{cwhere, b.errors, &b.refs};
        ReadFields(c, static_cast<void*>(comp), *type, ctx, {"type"});
        // The components of one object are written in a row, so comparing with the last entry is
        // enough to keep it from being listed twice.
        if (b.written.empty() || b.written.back().get() != &go) b.written.emplace_back(&go);
    }
}

// Builds a template's tree under `parent` with its own ids, references resolved inside it.
GameObject* buildTemplate(Build& outer, const Prefab& prefab, Transform* parent, const std::string& where) {
    // The starting build has depth 0, so templates may sit at depths 1 to 16; one more inside
    // depth 16 is refused.
    if (outer.templateDepth >= kMaxTemplateNesting) {
        fault(outer, where, "templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
        return nullptr;
    }
    // A template inside itself (directly or through others) would never end.
    const std::string file = std::filesystem::path(prefab.data().file).lexically_normal().string();
    // Stops before the depth 0 build. Instantiate and CheckTemplateFile give that build the
    // template's own path, so including it would report every template as containing itself.
    for (const Build* b = &outer; b && b->templateDepth > 0; b = b->outer) {
        if (std::filesystem::path(b->file).lexically_normal().string() == file) {
            fault(outer, where, "the template '" + prefab.name() + "' contains itself");
            return nullptr;
        }
    }
    // Shares the world, the error list and the check flag, but starts with empty ids and
    // references.
    Build inner(outer.world, prefab.data().file, outer.errors, outer.templateDepth + 1, outer.checkNames);
    inner.outer = &outer;
    GameObject* root = buildObject(inner, prefab.data().root, parent, "");
    // Resolved before returning, so overrides from the outer file are written afterwards and win
    // over the template's own references. The name check follows because it looks at resolved
    // references.
    resolveRefs(inner);
    checkNames(inner);
    return root;
}

// Makes one object and its subtree, either new or from a template, then applies the remaining keys
// on top. Null means the object itself could not be made; faults in its keys or children are only
// reported.
GameObject* buildObject(Build& b, const Json& obj, Transform* parent, const std::string& parentPath) {
    if (!obj.is_object()) {
        fault(b, b.file + ": under '" + parentPath + "'", "an object must be a JSON object");
        return nullptr;
    }
    // Must hold each key read below; one left out would be applied and still reported as unknown.
    static const char* const known[] = {"name", "id", "tag", "layer", "active", "position", "rotation", "scale",
                                        "template", "components", "children", "dontDestroyOnLoad"};
    Build& top = b.outermost();
    // Tested before creating, so exactly the limit can be built: with a limit of 3, the fourth
    // object is refused. The flag keeps the message to one per load, however many objects follow.
    if (top.created >= gMaxBuiltObjects) {
        if (!top.overflowed)
            fault(b, b.file + ": under '" + parentPath + "'",
                  "more than " + std::to_string(gMaxBuiltObjects) + " objects; the rest is not built");
        top.overflowed = true;
        return nullptr;
    }
    // A name that is not a string counts as empty here; it is reported further down, once the
    // object's place in messages is known.
    std::string name = obj.contains("name") && obj["name"].is_string() ? obj["name"].get<std::string>() : "";
    GameObject* go = nullptr;
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    if (obj.contains("template")) {
        if (!obj["template"].is_string()) {
            fault(b, objectWhere(b, path), "\"template\" must be a template name");
            return nullptr;
        }
        std::string tname = obj["template"].get<std::string>();
        // The parsed template comes from the resource cache, so placing it a hundred times reads
        // the file once.
        PrefabRef prefab = Resources::Load<Prefab>(tname);
        if (!prefab) {
            fault(b, objectWhere(b, path), "no template named '" + tname + "'");
            return nullptr;
        }
        // The template's root becomes this object. It was already counted inside the nested build,
        // so created is not raised here.
        go = buildTemplate(b, *prefab, parent, objectWhere(b, path));
        if (!go) return nullptr;
        if (name.empty()) {
            // Without a name of its own the object keeps the template root's name, which the path
            // in later messages then uses too.
            name = go->name;
            path = parentPath.empty() ? name : parentPath + "/" + name;
        }
    } else {
        // Asleep until the whole file is built, so that waking happens with fields and references
        // in place.
        go = b.world.CreateAsleep(name.empty() ? "GameObject" : name, parent);
        ++top.created;
    }
    if (!name.empty()) go->name = name;
    std::string where = objectWhere(b, path);

    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        // Reported only; the object is still built with the keys that are known.
        if (!ok) fault(b, where, "unknown key '" + it.key() + "'");
    }
    if (obj.contains("name") && !obj["name"].is_string()) fault(b, where, "\"name\" must be a string");
    if (obj.contains("id")) {
        if (!obj["id"].is_string()) {
            fault(b, where, "\"id\" must be a string");
        } else {
            std::string id = obj["id"].get<std::string>();
            // The first object keeps a repeated id. For a template object, the id stands for the
            // template's root.
            if (!b.ids.emplace(id, go).second) fault(b, where, "the id '" + id + "' is used twice");
        }
    }
    if (obj.contains("tag")) {
        if (obj["tag"].is_string()) go->tag = obj["tag"].get<std::string>();
        else fault(b, where, "\"tag\" must be a string");
    }
    if (obj.contains("layer")) {
        const Json& l = obj["layer"];
        if (l.is_string()) {
            if (!go->SetLayer(l.get<std::string>())) fault(b, where, "unknown layer '" + l.get<std::string>() + "'");
        } else if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32) {
            // The range 0 to 31 was tested on the 64-bit value, so a number such as 4294967296 is
            // refused instead of being cut down to 0.
            go->layer = static_cast<int>(l.get<int64_t>());
        } else {
            fault(b, where, "\"layer\" must be a layer name");
        }
    }
    if (obj.contains("active")) {
        if (obj["active"].is_boolean()) go->SetActive(obj["active"].get<bool>());
        else fault(b, where, "\"active\" must be true or false");
    }
    if (obj.contains("dontDestroyOnLoad")) {
        if (obj["dontDestroyOnLoad"].is_boolean()) {
            if (obj["dontDestroyOnLoad"].get<bool>()) b.world.DontDestroyOnLoad(go);
        } else {
            fault(b, where, "\"dontDestroyOnLoad\" must be true or false");
        }
    }
    Transform& t = go->transform();
    // Starting from the present values lets a template keep its own position, rotation or scale
    // where the file gives none.
    Vector3 pos = t.localPosition(), scale = t.localScale();
    Quaternion rot = t.localRotation();
    if (readTransformValue(b, obj, "position", &pos, FieldTraits<Vector3>::get(), where)) t.SetLocalPosition(pos);
    if (readTransformValue(b, obj, "rotation", &rot, FieldTraits<Quaternion>::get(), where)) t.SetLocalRotation(rot);
    if (obj.contains("scale") && obj["scale"].is_number()) {
        // A single number scales all axes alike: 2 becomes (2, 2, 2). A number beyond float range,
        // such as 1e39, turns infinite and is refused.
        float s = obj["scale"].get<float>();
        if (std::isfinite(s)) t.SetLocalScale({s, s, s});
        else fault(b, where + ", scale", "number out of range");
    } else if (readTransformValue(b, obj, "scale", &scale, FieldTraits<Vector3>::get(), where)) {
        t.SetLocalScale(scale);
    }
    if (obj.contains("components")) applyComponents(b, *go, obj["components"], where);
    if (obj.contains("children")) {
        // These are added to any children the template brought along. The transform is fetched
        // again for them, because a component entry may have changed its type.
        const Json& kids = obj["children"];
        if (!kids.is_array()) fault(b, where, "\"children\" must be a list");
        else
            for (const Json& k : kids) buildObject(b, k, &go->transform(), path);
    }
    return go;
}

// Returns false only when the file cannot be read as a scene at all. Faults inside objects go to
// errors and the result is still true, so callers have to look at both.
bool buildFile(World& world, const std::string& path, std::vector<std::string>& errors, bool wake) {
    Json doc;
    std::string err;
    if (!ParseJsonFile(path, doc, err)) {
        errors.push_back(err);
        return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        errors.push_back(path + ": a scene file is an object with a list \"objects\"");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment") errors.push_back(path + ": unknown key '" + it.key() + "'");
    Build b(world, path, &errors);
    std::vector<GameObject*> roots;
    for (const Json& o : doc["objects"])
        if (GameObject* g = buildObject(b, o, nullptr, "")) roots.push_back(g);
    resolveRefs(b);
    checkNames(b);
    // Roots wake only after all of them are built and linked, so code that runs on waking can
    // reach any other object of the scene.
    if (wake)
        for (GameObject* g : roots) world.Wake(*g);
    return true;
}

class JsonSceneSource : public SceneSource {
public:
    bool Exists(const std::string& name) const override {
        // A name with ".." is turned down, as it could lead out of the scenes folder.
        return !name.empty() && name.find("..") == std::string::npos && !path(name).empty();
    }
    bool Load(World& world, const std::string& name) override { return LoadSceneFile(world, path(name)); }

private:
    // Under the assets root or one of its search folders.
    static std::string path(const std::string& name) { return Resources::FindFile("scenes/" + name + ".json"); }
};

// Checks only that the file parses and holds one object. Wrong keys or components show up when the
// template is built.
std::shared_ptr<Prefab> loadPrefab(const std::string& path, const std::string& name) {
    auto data = std::make_shared<Prefab::Data>();
    data->file = path;
    std::string err;
    if (!ParseJsonFile(path, data->root, err)) {
        LogWarning("resources", err);
        return nullptr;
    }
    if (!data->root.is_object()) {
        LogWarning("resources", path + ": a template is one object");
        return nullptr;
    }
    return std::make_shared<Prefab>(name, data);
}

[[maybe_unused]] const bool prefabRegistered =
    (Resources::RegisterLoader<Prefab>("Template", "templates", ".json", loadPrefab), true);

// Null pos or rot keeps what the template says. The outer Build is only a shell at depth 0 that
// carries the error list and the check flag; the objects are made by the nested one.
GameObject* instantiate(World& world, const Prefab& prefab, Transform* parent, const Vector3* pos,
                        const Quaternion* rot) {
    std::vector<std::string> errors;
    Build b(world, prefab.data().file, &errors);
    // Nested templates inherit this flag, so their names are skipped as well on later copies.
    // Other faults are logged again for every copy.
    b.checkNames = !prefab.data().checked;
    prefab.data().checked = true;
    GameObject* root = buildTemplate(b, prefab, parent, prefab.data().file);
    for (const std::string& e : errors) LogWarning("template", e);
    if (!root) return nullptr;
    // World space, unlike the local values in the file, and set before waking so that code run on
    // waking sees the final place.
    if (pos) root->transform().SetPosition(*pos);
    if (rot) root->transform().SetRotation(*rot);
    world.Wake(*root);
    return root;
}

}  // namespace

// A record with bad fields is still returned after logging them; null means the file did not parse
// or was not an object. References have no list to go to, as a record stands outside any scene.
std::shared_ptr<void> LoadRecordAsset(const TypeInfo& type, const std::string& path) {
    Json doc;
    std::string err;
    if (!ParseJsonFile(path, doc, err)) {
        LogWarning("resources", err);
        return nullptr;
    }
    if (!doc.is_object()) {
        LogWarning("resources", path + ": a settings asset is an object of fields");
        return nullptr;
    }
    std::shared_ptr<void> rec = type.createRecord();
    std::vector<std::string> errors;
    ReadContext ctx{path, &errors, nullptr};
    ReadFields(doc, rec.get(), type, ctx, {"type", "comment"});
    for (const std::string& e : errors) LogWarning("resources", e);
    return rec;
}

std::unique_ptr<SceneSource> MakeJsonSceneSource() { return std::make_unique<JsonSceneSource>(); }

// Zero or a negative count restores the default.
void SetMaxBuiltObjects(int count) { gMaxBuiltObjects = count > 0 ? count : kDefaultMaxBuiltObjects; }
int MaxBuiltObjects() { return gMaxBuiltObjects; }

bool LoadSceneFile(World& world, const std::string& path, LoadReport* report) {
    std::vector<std::string> errors;
    bool ok = buildFile(world, path, errors, true);
    for (const std::string& e : errors) LogWarning("scene", e);
    if (report) report->errors = errors;
    // False does not mean nothing was loaded: with any fault at all, the objects that could be
    // built are in the world and awake.
    return ok && errors.empty();
}

LoadReport CheckSceneFile(const std::string& path) {
    LoadReport r;
    // Discarded on return; the objects in it are never woken.
    World scratch;
    buildFile(scratch, path, r.errors, false);
    return r;
}

LoadReport CheckTemplateFile(const std::string& path) {
    LoadReport r;
    Json root;
    std::string err;
    if (!ParseJsonFile(path, root, err)) {
        r.errors.push_back(err);
        return r;
    }
    if (!root.is_object()) {
        r.errors.push_back(path + ": a template is one object");
        return r;
    }
    auto data = std::make_shared<Prefab::Data>();
    data->file = path;
    data->root = std::move(root);
    // Made directly from the given path, so the checked template does not enter the resource
    // cache. Templates nested in it still load through Resources.
    Prefab prefab("check", data);
    World scratch;
    Build b(scratch, path, &r.errors);
    buildTemplate(b, prefab, nullptr, path);
    return r;
}

LoadReport CheckSettingsFile(const std::string& path) {
    LoadReport r;
    Json doc;
    std::string err;
    if (!ParseJsonFile(path, doc, err)) {
        r.errors.push_back(err);
        return r;
    }
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        r.errors.push_back(path + ": a settings asset names its record \"type\"");
        return r;
    }
    // A normal load is told the record type by its caller; here only the file's "type" can tell.
    // Component types are refused.
    const TypeInfo* type = TypeRegistry::Find(doc["type"].get<std::string>());
    if (!type || type->isComponent || !type->createRecord) {
        r.errors.push_back(path + ": unknown record type '" + doc["type"].get<std::string>() + "'");
        return r;
    }
    // Filled only to collect the messages, then dropped.
    std::shared_ptr<void> rec = type->createRecord();
    ReadContext ctx{path, &r.errors, nullptr};
    ReadFields(doc, rec.get(), *type, ctx, {"type", "comment"});
    return r;
}

GameObject* Instantiate(World& world, const Prefab& prefab, Transform* parent) {
    return instantiate(world, prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return instantiate(world, prefab, parent, &position, &rotation);
}

GameObject* Component::Instantiate(const std::shared_ptr<const Prefab>& prefab) const {
    if (!prefab) return nullptr;
    // Qualified because the member function of the same name hides the free one.
    return engine::Instantiate(world(), *prefab);
}

GameObject* Component::Instantiate(const std::shared_ptr<const Prefab>& prefab, Vector3 position, Quaternion rotation,
                                   Transform* parent) const {
    // A prefab field left unset gives null here instead of a failure.
    if (!prefab) return nullptr;
    return engine::Instantiate(world(), *prefab, position, rotation, parent);
}

}  // namespace engine
