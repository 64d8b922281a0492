/*
 * Resolves a UI event's scene-file entry by name and runs it. FindReceiver does the lookup for
 * both users: CheckNames reports its fault text through LoadCheck at load, and Invoke logs the
 * same text at run time. Invoke looks everything up again on each call and keeps no result, so a
 * component added to or removed from the target in between is taken into account.
 */
#include "platform/ui/PersistentCall.h"

#include <initializer_list>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/data/LoadCheck.h"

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
        .field("useEventValue", &PersistentCall::useEventValue)
        .check(&PersistentCall::CheckNames);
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

// True for the kinds an event value may replace; a string, an object or an empty value leaves the
// entry's own argument in place.
bool IsValue(const OpArg& v) {
    return std::holds_alternative<int>(v) || std::holds_alternative<float>(v) || std::holds_alternative<bool>(v);
}

}  // namespace

bool PersistentCall::FindReceiver(Component*& receiver, const OpInfo*& info, std::string& fault) const {
    receiver = nullptr;
    info = nullptr;
    GameObject* go = target.get();
    if (!go) {
        fault = Join({"the call of '", op, "' has no target object"});
        return false;
    }
    const TypeInfo* wanted = nullptr;
    if (!component.empty()) {
        wanted = TypeRegistry::Find(component);
        if (!wanted || !wanted->isComponent) {
            fault = Join({"no component type '", component, "' for the call of '", op, "'"});
            return false;
        }
    }
    // Components are tried in the object's own order. One of the wanted type without the operation
    // does not end the search, so a later one can still answer. When the loop runs out, info is
    // null again from the last failed FindOp.
    for (const auto& c : go->components()) {
        if (wanted && !c->type().IsA(*wanted)) continue;
        if ((info = c->type().FindOp(op))) {
            receiver = c.get();
            return true;
        }
    }
    fault = Join({"no operation '", op, "' on ", wanted ? component : "", wanted ? " of '" : "'", World::PathOf(*go), "'"});
    return false;
}

void PersistentCall::CheckNames(const PersistentCall& call, LoadCheck& check) {
    Component* receiver = nullptr;
    const OpInfo* info = nullptr;
    std::string fault;
    if (!call.FindReceiver(receiver, info, fault)) {
        check.Fault(call.target ? (call.component.empty() || TypeRegistry::Find(call.component) ? "op" : "component")
                                : "target",
                    fault);
        // Without a receiver info is null, and the argument tests below read info->arg.
        return;
    }
    // An argument written for another kind than the operation takes would be dropped silently.
    struct Given {
        const char* field;
        ArgKind kind;
        // Judged by difference from the default, so an explicit 0, false or empty string counts as
        // not given. An intArgument of 3 on a Float operation is reported under intArgument.
        bool set;
    } const given[] = {
        {"intArgument", ArgKind::Int, call.intArgument != 0},
        {"floatArgument", ArgKind::Float, call.floatArgument != 0},
        {"boolArgument", ArgKind::Bool, call.boolArgument},
        {"stringArgument", ArgKind::String, !call.stringArgument.empty()},
        {"objectArgument", ArgKind::Object, static_cast<bool>(call.objectArgument)},
    };
    for (const Given& g : given)
        if (g.set && g.kind != info->arg)
            check.Fault(g.field, Join({"'", call.op, "' takes ", ArgKindName(info->arg), ", not this ",
                                       ArgKindName(g.kind), " argument"}));
    if (!call.objectComponent.empty()) {
        const TypeInfo* ct = TypeRegistry::Find(call.objectComponent);
        if (!ct || !ct->isComponent)
            check.Fault("objectComponent", Join({"no component type '", call.objectComponent, "'"}));
        else if (call.objectArgument && !call.objectArgument->GetComponent(*ct))
            check.Fault("objectComponent", Join({"'", World::PathOf(*call.objectArgument), "' has no ",
                                                 call.objectComponent}));
    }
}

bool PersistentCall::Invoke(const OpArg& eventValue, const Component& caller) const {
    Component* receiver = nullptr;
    const OpInfo* info = nullptr;
    std::string fault;
    if (!FindReceiver(receiver, info, fault)) {
        Fault(caller, fault);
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
            // An empty objectArgument is passed on as null without a log line, even when
            // objectComponent is set.
            if (o && !objectComponent.empty()) {
                const TypeInfo* ct = TypeRegistry::Find(objectComponent);
                o = ct && ct->isComponent ? objectArgument->GetComponent(*ct) : nullptr;
                // Only logged: the call still goes ahead, with a null object.
                if (!o) Fault(caller, Join({"the argument of '", op, "' has no ", objectComponent}));
            }
            arg = o;
            break;
        }
    }
    // The event's value wins only when both sides are numeric or bool. A slider sending 0.5 to a
    // Float operation overrides a floatArgument of 2, while a String operation still gets
    // stringArgument. The two kinds need not be equal here; CallOperation has the last word on
    // whether the value fits.
    bool numeric = info->arg == ArgKind::Int || info->arg == ArgKind::Float || info->arg == ArgKind::Bool;
    if (useEventValue && numeric && IsValue(eventValue)) arg = eventValue;
    // A refusal is logged and returned as false, like a failed lookup.
    if (!CallOperation(receiver, *info, arg)) {
        Fault(caller, Join({"'", op, "' takes ", ArgKindName(info->arg), ", which the event's value is not"}));
        return false;
    }
    return true;
}

}  // namespace engine
