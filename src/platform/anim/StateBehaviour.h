#pragma once
// State behaviours: game code attached to animator states in the controller file,
//   "behaviours": [{"type": "StateMachineFunctions", "NotifyAnimatorOnFinish": true}]
// Each animator makes its own instances when it takes a controller; the other keys of the
// entry set the behaviour's reflected fields (bool, int, float, string).
//
//   class Announce : public engine::StateBehaviour {
//       FB_STATE_BEHAVIOUR(Announce)
//   public:
//       bool loud = false;
//       static void describe(engine::TypeBuilder<Announce>& t) { t.field("loud", &Announce::loud); }
//       void OnStateExit(engine::Animator& a, const engine::AnimatorState& s) override;
//   };
//   FB_REGISTER_STATE_BEHAVIOUR(Announce)   // in the .cpp, inside the type's namespace
//
// Hooks run during the animator's update, in the order the states were entered and left.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/data/Reflect.h"

namespace engine {

class Animator;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorState&) {}
    virtual void OnStateExit(Animator&, const AnimatorState&) {}
};

namespace detail {
using StateBehaviourMaker = std::unique_ptr<StateBehaviour> (*)(void*& fields);
void RegisterStateBehaviourType(const TypeInfo& type, StateBehaviourMaker make);
}  // namespace detail

// Makes the behaviour a desc names, with its fields set. Null, with the reason in `error`, for
// an unknown type, an unknown field or a value of the wrong kind.
std::unique_ptr<StateBehaviour> CreateStateBehaviour(const StateBehaviourDesc& desc, std::string& error);
bool IsStateBehaviourType(std::string_view type);

}  // namespace engine

#define FB_STATE_BEHAVIOUR(Type) FB_RECORD(Type)

#define FB_REGISTER_STATE_BEHAVIOUR(Type)                                                                 \
    const ::engine::TypeInfo& Type::StaticType() {                                                        \
        static const ::engine::TypeInfo& info = []() -> const ::engine::TypeInfo& {                        \
            const ::engine::TypeInfo& t = ::engine::TypeRegistry::RegisterRecord<Type>(#Type);            \
            ::engine::detail::RegisterStateBehaviourType(t, [](void*& fields) {                           \
                auto made = std::make_unique<Type>();                                                     \
                fields = made.get();                                                                      \
                return std::unique_ptr<::engine::StateBehaviour>(std::move(made));                        \
            });                                                                                           \
            return t;                                                                                     \
        }();                                                                                              \
        return info;                                                                                      \
    }                                                                                                     \
    namespace {                                                                                           \
    [[maybe_unused]] const bool fb_behaviour_registered_##Type = (Type::StaticType(), true);              \
    }
