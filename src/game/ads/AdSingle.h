#pragma once
// The ad components live from the start-up scene to the end of the run, one of each kind. When
// the start-up scene is entered again, its fresh copies find the class's live Instance and
// remove themselves (their whole object) at once, before they touch a stored key or a network.

#include "platform/core/World.h"
#include "platform/services/Services.h"

namespace game {

// Claims `instance` for `self` unless another live component holds it; a second copy removes its
// object and gets false. Call first thing in Awake.
template <class T>
bool ClaimSingle(T* self, engine::Ref<T>& instance) {
    T* live = instance.get();
    if (live && live != self) {
        self->Destroy(&self->gameObject());
        return false;
    }
    instance.reset(self);
    return true;
}

// The ad network client of a network number (1 to 5).
inline engine::AdClient& AdNetwork(const engine::Component& from, int network) {
    return engine::Services::Of(from.world()).ads().Client(network);
}
inline const engine::AdNetworkSettings& AdNetworkConfig(const engine::Component& from, int network) {
    return engine::Services::Of(from.world()).ads().NetworkSettings(network);
}

}  // namespace game
