#include "platform/ui/PersistentCall.h"

#include <initializer_list>
#include <string_view>

#include "platform/core/Log.h"

namespace engine {

FB_REGISTER_RECORD(PersistentCall)

void PersistentCall::describe(TypeBuilder<PersistentCall>& t) {
    t.field("target", &PersistentCall::target)
        .field("component", &PersistentCall::component)
        .field("op", &PersistentCall::op)
        .field("intArgument", &PersistentCall::intArgument)
        .field("floatArgument", &PersistentCall::floatArgument)
        .field("boolArgument", &PersistentCall::boolArgument)
        .field("stringArgument", &PersistentCall::stringArgument)
        .field("objectArgument", &PersistentCall::objectArgument)
        .field("objectComponent", &PersistentCall::objectComponent)
        .field("useEventValue", &PersistentCall::useEventValue);
}

namespace {

// Built by appending: GCC 12 at -O3 warns falsely about chains of string + (its bug 105329).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) s.append(p);
    return s;
}

void Fault(const Component& caller, const std::string& text) {
    LogWarning("ui", Join({"'", World::PathOf(caller.gameObject()), "' ", caller.type().name, ": ", text}));
}

bool IsValue(const OpArg& v) {
    return std::holds_alternative<int>(v) || std::holds_alternative<float>(v) || std::holds_alternative<bool>(v);
}

}  // namespace

bool PersistentCall::Invoke(const OpArg& eventValue, const Component& caller) const {
    GameObject* go = target.get();
    if (!go) {
        Fault(caller, Join({"the call of '", op, "' has no target object"}));
        return false;
    }
    const TypeInfo* wanted = nullptr;
    if (!component.empty()) {
        wanted = TypeRegistry::Find(component);
        if (!wanted || !wanted->isComponent) {
            Fault(caller, Join({"no component type '", component, "' for the call of '", op, "'"}));
            return false;
        }
    }
    Component* receiver = nullptr;
    const OpInfo* info = nullptr;
    for (const auto& c : go->components()) {
        if (wanted && !c->type().IsA(*wanted)) continue;
        if ((info = c->type().FindOp(op))) {
            receiver = c.get();
            break;
        }
    }
    if (!receiver) {
        Fault(caller, Join({"no operation '", op, "' on ", wanted ? component : "", wanted ? " of '" : "'",
                            World::PathOf(*go), "'"}));
        return false;
    }

    OpArg arg;
    switch (info->arg) {
        case ArgKind::None: break;
        case ArgKind::Int: arg = intArgument; break;
        case ArgKind::Float: arg = floatArgument; break;
        case ArgKind::Bool: arg = boolArgument; break;
        case ArgKind::String: arg = stringArgument; break;
        case ArgKind::Object: {
            Object* o = objectArgument.get();
            if (o && !objectComponent.empty()) {
                const TypeInfo* ct = TypeRegistry::Find(objectComponent);
                o = ct && ct->isComponent ? objectArgument->GetComponent(*ct) : nullptr;
                if (!o) Fault(caller, Join({"the argument of '", op, "' has no ", objectComponent}));
            }
            arg = o;
            break;
        }
    }
    bool numeric = info->arg == ArgKind::Int || info->arg == ArgKind::Float || info->arg == ArgKind::Bool;
    if (useEventValue && numeric && IsValue(eventValue)) arg = eventValue;
    if (!CallOperation(receiver, *info, arg)) {
        Fault(caller, Join({"'", op, "' takes ", ArgKindName(info->arg), ", which the event's value is not"}));
        return false;
    }
    return true;
}

}  // namespace engine
