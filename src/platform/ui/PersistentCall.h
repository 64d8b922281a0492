#pragma once
// One entry of a UI event's list in a scene file: an operation, called by name through
// reflection on a component of a target object - how buttons, toggles and sliders call the
// game.
//
//   { "target": {"ref": "menu"}, "component": "MainMenu", "op": "OPENSHOP" }
//   { "target": {"ref": "ui"}, "op": "ShowMenu", "stringArgument": "HUD" }
//
// component: the type name (a component of that type or a subclass); empty means the first
// component of the target that has the operation. The argument passed is the one of the
// operation's kind: intArgument, floatArgument, boolArgument, stringArgument, or objectArgument
// (the object itself, or its component of type objectComponent). An event that carries a value
// (a slider's float, a toggle's bool) passes that value instead to operations taking a number or
// a bool, unless useEventValue is false.
//
// Calls go to the component whether or not it is enabled, as a direct call would. A missing
// target, component or operation, or an argument the operation cannot take, is logged with the
// calling element's path and the other entries still run. The same faults, and an argument
// written for a kind the operation does not take, are reported when the scene or template
// loads (and by --check-assets) with the file, the element and the field.

#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace engine {

struct PersistentCall {
    FB_RECORD(PersistentCall)
    Ref<GameObject> target;
    std::string component;
    std::string op;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;
    Ref<GameObject> objectArgument;
    std::string objectComponent;
    bool useEventValue = true;

    static void describe(TypeBuilder<PersistentCall>& t);

    // Calls the operation; false (logged, naming `caller`) when it could not be called.
    bool Invoke(const OpArg& eventValue, const Component& caller) const;
    // The component and operation the call reaches; false with the reason when there is none.
    bool FindReceiver(Component*& receiver, const OpInfo*& info, std::string& fault) const;
    // At load: the target, component type, operation and argument kind must fit together.
    static void CheckNames(const PersistentCall& call, LoadCheck& check);
};

}  // namespace engine
