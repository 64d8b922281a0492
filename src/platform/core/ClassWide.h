#pragma once
// Class-wide state: static members of game classes (events, flags, instance holders) that
// outlive scenes. Each registers how it is reset right where it is defined, so one call puts
// all of it back to the values of a fresh program: tests call it around every case and every
// headless run calls it before its first scene, and a new class cannot be forgotten in a
// fixture.
//
// In the .cpp that defines the member, instead of the plain definition:
//
//   FB_CLASS_WIDE(HealthSystem::onHealthChange, engine::Event<float, engine::GameObject*>)
//   FB_CLASS_WIDE(InputManager::defendKeyDown, bool)
//
// defines the member value-initialised (an empty event, false, 0, an empty Ref) and registers
// a reset that assigns a fresh value-initialised one. For other starting values, or state
// that needs more than that:
//
//   bool Settings::soundOn = true;
//   FB_CLASS_WIDE_RESET(Settings) { Settings::soundOn = true; }

namespace engine {

// `what` names the state in messages; resets run in registration order.
void RegisterClassWideReset(const char* what, void (*reset)());
// Resets every registered piece of class-wide state.
void ResetClassWideState();

}  // namespace engine

#define FB_CLASS_WIDE_CAT2(a, b) a##b
#define FB_CLASS_WIDE_CAT(a, b) FB_CLASS_WIDE_CAT2(a, b)

// At namespace scope, in the namespace of the class. The type comes last: it may hold commas.
#define FB_CLASS_WIDE(Name, ...)                                                                    \
    __VA_ARGS__ Name{};                                                                             \
    namespace {                                                                                     \
    [[maybe_unused]] const bool FB_CLASS_WIDE_CAT(fb_class_wide_, __LINE__) =                       \
        (::engine::RegisterClassWideReset(#Name, [] { Name = __VA_ARGS__{}; }), true);              \
    }

#define FB_CLASS_WIDE_RESET(Tag)                                                                   \
    static void fb_class_wide_reset_##Tag();                                                        \
    [[maybe_unused]] static const bool fb_class_wide_##Tag =                                        \
        (::engine::RegisterClassWideReset(#Tag, &fb_class_wide_reset_##Tag), true);                 \
    static void fb_class_wide_reset_##Tag()
