#pragma once
// A UI element's event (a button's click, a slider's new value): the calls written in the scene
// file, by name (PersistentCall), and listeners added by code (Subscribe, from Event).
// Invoke runs the scene file's calls first, in order, then the code listeners.
//
// In data files the event is written as the list of its calls:
//   "onClick": [ { "target": {"ref": "menu"}, "op": "Quit" } ]

#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/PersistentCall.h"

namespace engine {

template <class... Args>
class UiEvent : public Event<Args...> {
    static_assert(sizeof...(Args) <= 1, "a UI event carries at most one value");

public:
    std::vector<PersistentCall> calls;

    // `owner` is the element raising the event (named in log lines about faulty calls).
    void Invoke(const Component& owner, Args... args) const {
        OpArg value;
        if constexpr (sizeof...(Args) == 1) value = OpArg(args...);
        // A call may edit the list (or destroy the owner); run the list as it was.
        std::vector<PersistentCall> snapshot = calls;
        for (const PersistentCall& c : snapshot) c.Invoke(value, owner);
        this->Raise(args...);
    }
};

// Reflected as the list of its calls.
template <class... Args>
struct FieldTraits<UiEvent<Args...>> {
    static const FieldType& get() {
        static const FieldType t = [] {
            using E = UiEvent<Args...>;
            const FieldType& el = FieldTraits<PersistentCall>::get();
            FieldType f = detail::basicType<E>(FieldKind::List, "");
            f.name = "list of " + el.name;
            f.element = &el;
            f.listSize = [](const void* p) { return static_cast<const E*>(p)->calls.size(); };
            f.listResize = [](void* p, size_t n) { static_cast<E*>(p)->calls.resize(n); };
            f.listAt = [](void* p, size_t i) -> void* { return &static_cast<E*>(p)->calls[i]; };
            return f;
        }();
        return t;
    }
};

}  // namespace engine
