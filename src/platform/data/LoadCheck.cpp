/*
 * Walks the reflected fields of a loaded component and collects messages for names that lead
 * nowhere. CheckLoadedComponent starts with the names the type declares and the type's own check,
 * then checkFields and checkValue call each other down through nested records and lists. Each
 * descent pushes a path segment and pops it afterwards, so Fault can say where the walk stands.
 * String fields with a name kind go to the resolver registered for that kind.
 */
#include "platform/data/LoadCheck.h"

#include <unordered_map>

#include "platform/core/World.h"
#include "platform/data/Resources.h"

namespace engine {

namespace {
// Built on first use, because RegisterNameKind also runs during static initialisation, when a
// file-level map might not exist yet.
std::unordered_map<std::string, NameResolver>& resolvers() {
    static std::unordered_map<std::string, NameResolver> all;
    return all;
}

[[maybe_unused]] const bool sceneNames = (RegisterNameKind("scene", [](const LoadCheck&, std::string_view name) {
    return Resources::FindFile("scenes/" + std::string(name) + ".json").empty()
               ? "no scene named '" + std::string(name) + "'"
               : std::string{};
}), true);
}  // namespace

void RegisterNameKind(const std::string& kind, NameResolver resolver) { resolvers()[kind] = std::move(resolver); }

GameObject& LoadCheck::object() const { return component_.gameObject(); }

void LoadCheck::Fault(std::string_view field, std::string_view message) {
    std::string where = file_;
    where.append(": object '").append(World::PathOf(object())).append("', component ").append(component_.type().name);
    // In the third entry of a list field "items" the segments are "items" and "[2]"; a fault in
    // field "op" there reads "items[2].op". With no segments and no field, this part is left out.
    std::string path;
    for (const std::string& p : path_) path.append(p);
    if (!field.empty()) {
        if (!path.empty()) path.append(".");
        path.append(field);
    }
    if (!path.empty()) where.append(", ").append(path);
    where.append(": ").append(message);
    errors_.push_back(std::move(where));
}

// Built by appending: GCC 12 warns falsely about `"." + string` at -O3 (its bug 105329).
void LoadCheck::EnterField(std::string_view name) {
    std::string part(path_.empty() ? "" : ".");
    path_.push_back(part.append(name));
}
void LoadCheck::EnterIndex(size_t index) {
    std::string part("[");
    path_.push_back(part.append(std::to_string(index)).append("]"));
}
// Pairs with one EnterField or EnterIndex; pop_back on an empty path is undefined behaviour.
void LoadCheck::Leave() { path_.pop_back(); }

namespace {

void checkFields(const TypeInfo& type, void* self, LoadCheck& check);

void checkValue(const FieldType& type, void* address, LoadCheck& check) {
    if (type.kind == FieldKind::Record && type.record) {
        // Runs while the path ends at this record, so the field names the check passes to Fault
        // are relative to it.
        if (type.record->checkLoaded) type.record->checkLoaded(address, check);
        checkFields(*type.record, address, check);
    } else if (type.kind == FieldKind::List && type.element &&
               (type.element->kind == FieldKind::Record || type.element->kind == FieldKind::List)) {
        size_t n = type.listSize(address);
        for (size_t i = 0; i < n; ++i) {
            check.EnterIndex(i);
            checkValue(*type.element, type.listAt(address, i), check);
            check.Leave();
        }
    }
}

void checkName(const FieldInfo& f, void* self, LoadCheck& check) {
    const std::string& value = *static_cast<const std::string*>(f.address(self));
    // An empty string counts as no name given, not as a fault.
    if (value.empty()) return;
    auto it = resolvers().find(f.nameKind);
    if (it == resolvers().end()) return;
    if (std::string wrong = it->second(check, value); !wrong.empty()) check.Fault(f.name, wrong);
}

void checkFields(const TypeInfo& type, void* self, LoadCheck& check) {
    for (const FieldInfo& f : type.fields()) {
        // A property has no address function, and calling the empty one would throw.
        if (f.isProperty()) continue;
        if (!f.nameKind.empty() && f.type->kind == FieldKind::String) {
            checkName(f, self, check);
            continue;
        }
        if (f.type->kind != FieldKind::Record && f.type->kind != FieldKind::List) continue;
        check.EnterField(f.name);
        checkValue(*f.type, f.address(self), check);
        check.Leave();
    }
}

}  // namespace

void CheckLoadedComponent(const std::string& file, const Component& component, std::vector<std::string>& errors) {
    LoadCheck check(file, component, errors);
    const TypeInfo& type = component.type();
    // Reflection hands out mutable addresses; nothing here writes through them.
    void* self = static_cast<Component*>(const_cast<Component*>(&component));
    // Names inherited from base types are in this list too, and are looked up in the component's
    // actual type.
    for (const std::string& op : type.invokedOps)
        if (!type.FindOp(op)) check.Fault("", "its code calls '" + op + "' by name, and " + type.name + " has no such operation");
    for (const std::string& t : type.usedTypes)
        if (!TypeRegistry::Find(t)) check.Fault("", "its code looks up the component type '" + t + "', which does not exist");
    // The type's functions cast this void* back to Component* before going down to the derived
    // class, so it has to be made from a Component*.
    if (type.checkLoaded) type.checkLoaded(self, check);
    checkFields(type, self, check);
}

}  // namespace engine
