/*
 * Stores the reflected types by name and calls their operations with converted arguments. Each
 * TypeInfo keeps its fields and operations in vectors, in the order they were added, with hash
 * maps from name or interned id to the position. TypeRegistry hands out one TypeInfo per name,
 * filled in at registration and then found by name. CallOperation first converts the argument to
 * the kind the operation takes and calls it only if that works.
 */
#include "platform/data/Reflect.h"

#include <cmath>
#include <map>

#include "platform/core/Log.h"

namespace engine {

namespace {
// A local static, so it exists whenever the first type registers during static initialisation.
// std::less<> lets Find search with a string_view without building a string.
std::map<std::string, TypeInfo*, std::less<>>& registry() {
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

void TypeInfo::addField(FieldInfo f) {
    auto it = fieldIndex_.find(f.name);
    if (it != fieldIndex_.end()) {
        // A redefined field takes over the old slot: with x and y inherited, a derived x stays at
        // index 0, so order and stored indices still hold.
        fields_[it->second] = std::move(f);
        return;
    }
    fieldIndex_.emplace(f.name, fields_.size());
    fields_.push_back(std::move(f));
}

// Also finds fields copied from the base. The pointer is good only until the next addField, which
// may move the vector's contents.
FieldInfo* TypeInfo::findOwnField(std::string_view n) {
    auto it = fieldIndex_.find(std::string(n));
    return it == fieldIndex_.end() ? nullptr : &fields_[it->second];
}

void TypeInfo::addOp(OpInfo op) {
    op.id = Name(op.name);
    auto it = opIndex_.find(op.name);
    if (it != opIndex_.end()) {
        // opIds_ needs no change here: the same name gives the same interned id, and the slot
        // stays the same.
        ops_[it->second] = std::move(op);
        return;
    }
    // Both maps take the size before the push, which is the index the new operation gets.
    opIndex_.emplace(op.name, ops_.size());
    opIds_.emplace(op.id.id(), ops_.size());
    ops_.push_back(std::move(op));
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    auto it = fieldIndex_.find(std::string(n));
    return it == fieldIndex_.end() ? nullptr : &fields_[it->second];
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    auto it = opIndex_.find(std::string(n));
    return it == opIndex_.end() ? nullptr : &ops_[it->second];
}

const OpInfo* TypeInfo::FindOpId(Name n) const {
    auto it = opIds_.find(n.id());
    return it == opIds_.end() ? nullptr : &ops_[it->second];
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Starts at the type itself, so a type is its own IsA. Comparing addresses is enough because
    // create makes one TypeInfo per name.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeInfo& TypeRegistry::create(const char* name, std::type_index type) {
    auto& r = registry();
    auto it = r.find(name);
    if (it != r.end()) {
        // Two types under one name would make scene files ambiguous.
        if (it->second->cppType != type) {
            std::fprintf(stderr, "fatal: two types registered under the name %s\n", name);
            std::abort();
        }
        return *it->second;
    }
    auto* info = new TypeInfo();  // lives for the whole program, like the types themselves
    info->name = name;
    info->cppType = type;
    r.emplace(name, info);
    return *info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // The map is sorted, so the types come out in name order.
    for (auto& [n, t] : registry()) out.push_back(t);
    return out;
}

std::string_view ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "nothing";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "?";
}

namespace {
// Converts `arg` to what the operation takes; false when it cannot.
bool convert(const OpArg& arg, ArgKind want, OpArg& out) {
    // Each case must store exactly the alternative the operation will read with std::get; another
    // one would throw there. An absent argument becomes the zero, false, empty or null value of
    // the wanted kind.
    switch (want) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
            if (auto* f = std::get_if<float>(&arg)) {
                // Refuses NaN, infinities and values that could overflow an int, whose maximum is
                // 2147483647. So 3e9 fails, while 2.5 passes and lround makes it 3, rounding
                // halves away from zero.
                if (!std::isfinite(*f) || std::fabs(*f) > 2.1e9f) return false;
                return out = static_cast<int>(std::lround(*f)), true;
            }
            if (auto* b = std::get_if<bool>(&arg)) return out = *b ? 1 : 0, true;
            if (std::holds_alternative<std::monostate>(arg)) return out = 0, true;
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
            if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
            if (std::holds_alternative<std::monostate>(arg)) return out = 0.0f, true;
            return false;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
            if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
            if (std::holds_alternative<std::monostate>(arg)) return out = false, true;
            return false;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
            if (std::holds_alternative<std::monostate>(arg)) return out = std::string(), true;
            return false;
        case ArgKind::Object:
            if (auto* o = std::get_if<Object*>(&arg)) return out = *o, true;
            // The cast selects the Object* alternative; a bare nullptr could also match
            // std::string.
            if (std::holds_alternative<std::monostate>(arg)) return out = static_cast<Object*>(nullptr), true;
            return false;
    }
    return false;
}
}  // namespace

bool CallOperation(Component* self, const OpInfo& op, const OpArg& arg) {
    OpArg converted;
    if (!convert(arg, op.arg, converted)) return false;
    op.call(self, converted);
    return true;
}

}  // namespace engine
