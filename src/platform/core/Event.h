#pragma once
// Class-wide events: handlers are called in subscription order over a snapshot taken when the
// event is raised, so subscribing or unsubscribing during a raise takes effect at the next raise.
// A handler bound to an owner object is skipped once that owner has been destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Handler handler) { return add(nullptr, std::move(handler)); }
    // Bound to an owner: skipped after the owner is destroyed, removable with UnsubscribeAll(owner).
    Token Subscribe(const Object* owner, Handler handler) { return add(owner, std::move(handler)); }
    template <class T>
    Token Subscribe(T* owner, void (T::*method)(Args...)) {
        return add(owner, [owner, method](Args... a) { (owner->*method)(a...); });
    }

    void Unsubscribe(Token token) {
        auto e = std::make_shared<std::vector<Entry>>(*entries_);
        std::erase_if(*e, [&](const Entry& x) { return x.token == token; });
        entries_ = std::move(e);
    }
    void UnsubscribeAll(const Object* owner) {
        auto e = std::make_shared<std::vector<Entry>>(*entries_);
        std::erase_if(*e, [&](const Entry& x) { return x.owner == owner; });
        entries_ = std::move(e);
    }
    void Clear() { entries_ = std::make_shared<std::vector<Entry>>(); }

    size_t size() const { return entries_->size(); }
    bool empty() const { return entries_->empty(); }

    void Raise(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        for (const Entry& e : *snapshot) {
            if (e.owner && !e.life->object) continue;
            e.handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        Token token;
        const Object* owner;
        std::shared_ptr<detail::Liveness> life;
        Handler handler;
    };
    Token add(const Object* owner, Handler h) {
        auto e = std::make_shared<std::vector<Entry>>(*entries_);
        Token t = ++next_;
        e->push_back(Entry{t, owner, owner ? owner->liveness() : nullptr, std::move(h)});
        entries_ = std::move(e);
        return t;
    }
    // Copy-on-write: a raise keeps iterating the list it started with.
    std::shared_ptr<const std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    Token next_ = 0;
};

}  // namespace engine
