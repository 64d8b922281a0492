#pragma once
// Names written in data files, checked when the file loads. A component or record type that
// holds names (an operation to call, a component type, an animation event's receiver) gives
// its describe() a check:
//
//   static void describe(TypeBuilder<Caller>& t) {
//       t.field("op", &Caller::op).check(&Caller::CheckNames);
//   }
//   static void CheckNames(const Caller& self, LoadCheck& check) {
//       if (!check.object().GetComponent<Target>()) check.Fault("op", "no Target beside it");
//   }
//
// Checks run once the whole scene or template is built and its references are resolved, and
// before anything wakes (so they see what the file made, not what Awake adds). A fault names
// the file, the object, the component and the field; scene loads log it and carry on, and the
// asset check (--check-assets) counts it.
//
// Strings that name things elsewhere are declared with their kind and resolved the same way:
//
//   t.field("levelName", &Win::levelName).names("scene")
//
// Each kind has one resolver, registered by the module that knows such names ("scene" here,
// "animParameter" by the animation module, "sound" by the game's audio player). A kind nobody
// registered (a program without that module) is not checked.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

class LoadCheck {
public:
    LoadCheck(std::string file, const Component& component, std::vector<std::string>& errors)
        : file_(std::move(file)), component_(component), errors_(errors) {}

    // The component being checked (a record's check gets the component that holds it) and
    // its object.
    const Component& component() const { return component_; }
    GameObject& object() const;

    // Reports a fault in `field` (relative to the value being checked; "" for the value
    // itself).
    void Fault(std::string_view field, std::string_view message);

    // Used by the loader while it walks nested records and lists.
    void EnterField(std::string_view name);
    void EnterIndex(size_t index);
    void Leave();

private:
    std::string file_;
    const Component& component_;
    std::vector<std::string>& errors_;
    std::vector<std::string> path_;
};

// Tells whether `name` resolves for the value being checked: "" when it does, else what is
// wrong ("no scene named ..."), which becomes the fault's message.
using NameResolver = std::function<std::string(const LoadCheck& check, std::string_view name)>;
void RegisterNameKind(const std::string& kind, NameResolver resolver);

// Runs the checks of `component`'s type (its declared invoked operations and used types, its
// own check) and those of every record (in fields and lists) it holds.
void CheckLoadedComponent(const std::string& file, const Component& component, std::vector<std::string>& errors);

}  // namespace engine
