#pragma once
// Base of everything that lives in a scene (game objects and components) and the weak handle
// that the rest of the program keeps of them.
//
// A Ref<T> reads as empty once its object has been destroyed (at the end of the frame in which
// Destroy was called), so a component can keep references to other objects without caring
// about their lifetime. Raw pointers must not be kept beyond one call.

#include <typeinfo>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Liveness {
    Object* object = nullptr;
};
[[noreturn]] void DeadReference(const char* what);
}  // namespace detail

class Object {
public:
    Object() : life_(std::make_shared<detail::Liveness>(detail::Liveness{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    // Unique within the process, stable for the object's life; zero is never used.
    unsigned id() const { return id_; }

    const std::shared_ptr<detail::Liveness>& liveness() const { return life_; }

protected:
    // Called by the owner just before the object is torn down, so refs read empty from then on
    // even while OnDestroy-style callbacks of other objects still run.
    void MarkDead() { life_->object = nullptr; }
    friend class World;
    friend class GameObject;

private:
    static unsigned NextId() {
        static unsigned next = 0;
        return ++next;
    }
    std::shared_ptr<detail::Liveness> life_;
    unsigned id_ = NextId();
};

// Weak handle to an Object of type T (GameObject, Transform or any component type).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    void reset(T* object = nullptr) {
        ptr_ = object;
        life_ = object ? static_cast<const Object*>(object)->liveness() : nullptr;
    }

    // nullptr when empty or destroyed.
    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // Using a dead reference is a programming error and stops the program with a message.
    T* operator->() const {
        T* p = get();
        if (!p) detail::DeadReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Liveness> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
