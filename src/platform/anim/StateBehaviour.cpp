/*
 * Keeps a registry of state behaviour types by name and builds instances from descriptions.
 * Registration stores a type's reflection data and its maker; creation looks the name up, makes an
 * instance and writes the described values through the reflected fields. A type has to be
 * registered before its name is looked up.
 */
#include "platform/anim/StateBehaviour.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Entry {
    const TypeInfo* type;
    detail::StateBehaviourMaker make;
};

// A function-local static, built on first use, because the registration macro runs during static
// initialisation of other source files.
std::map<std::string, Entry, std::less<>>& Types() {
    static std::map<std::string, Entry, std::less<>> types;
    return types;
}

template <class T>
void Assign(const FieldInfo& f, void* self, const T& value) {
    // Properties go through their setter; plain fields are written in place, so T must be the
    // field's real type.
    if (f.isProperty()) f.set(self, &value);
    else *static_cast<T*>(f.address(self)) = value;
}

// Writes one value; false when the field cannot take it.
bool SetField(const FieldInfo& f, void* self, const BehaviourValue& v) {
    switch (f.type->kind) {
        case FieldKind::Bool:
            if (!std::holds_alternative<bool>(v)) return false;
            Assign(f, self, std::get<bool>(v));
            return true;
        case FieldKind::Int:
            if (!std::holds_alternative<int>(v)) return false;
            Assign(f, self, std::get<int>(v));
            return true;
        case FieldKind::Float:
            // A whole number is accepted for a float field, so 1 works as 1.0; an Int field
            // refuses a float.
            if (std::holds_alternative<float>(v)) Assign(f, self, std::get<float>(v));
            else if (std::holds_alternative<int>(v)) Assign(f, self, static_cast<float>(std::get<int>(v)));
            else return false;
            return true;
        case FieldKind::String:
            if (!std::holds_alternative<std::string>(v)) return false;
            Assign(f, self, std::get<std::string>(v));
            return true;
        default: return false;
    }
}

}  // namespace

void detail::RegisterStateBehaviourType(const TypeInfo& type, StateBehaviourMaker make) {
    Types()[type.name] = Entry{&type, make};
}

bool IsStateBehaviourType(std::string_view type) { return Types().count(type) > 0; }

std::unique_ptr<StateBehaviour> CreateStateBehaviour(const StateBehaviourDesc& desc, std::string& error) {
    auto it = Types().find(desc.type);
    if (it == Types().end()) {
        error = "unknown state behaviour type '" + desc.type + "'";
        return nullptr;
    }
    // The maker sets this to the object as its own registered type, whose address can differ from
    // that of the StateBehaviour base it returns; field access needs the former.
    void* fields = nullptr;
    std::unique_ptr<StateBehaviour> made = it->second.make(fields);
    // Sorted, so the first fault reported does not depend on hashing.
    std::map<std::string, const BehaviourValue*> values;
    // Holds pointers into desc, used only within this call.
    for (const auto& [key, value] : desc.values) values[key] = &value;
    for (const auto& [key, value] : values) {
        const FieldInfo* f = it->second.type->FindField(key);
        if (!f) {
            error = desc.type + " has no field '" + key + "'";
            return nullptr;
        }
        if (!SetField(*f, fields, *value)) {
            error = desc.type + "." + key + " cannot take that value (it is a " + f->type->name + ")";
            return nullptr;
        }
    }
    return made;
}

}  // namespace engine
