/*
 * Resolves a type name through the registry, takes the first match on an active object and runs a
 * named operation on it; a failed lookup at either step ends the chain.
 */
#include "game/base/SceneCall.h"

namespace game {

engine::Component* FindComponentByTypeName(engine::World& world, std::string_view type) {
    const engine::TypeInfo* wanted = engine::TypeRegistry::Find(type);
    if (!wanted) return nullptr;
    engine::Component* found = nullptr;
    world.ForEachObject([&](const engine::GameObject& go) {
        // The return below leaves just this lambda, so found also keeps a later match from
        // replacing the first.
        if (found || !go.activeInHierarchy()) return;
        for (const auto& c : go.components())
            if (c->type().IsA(*wanted)) {
                found = c.get();
                return;
            }
    });
    return found;
}

bool CallInScene(engine::World& world, std::string_view type, std::string_view op, const engine::OpArg& arg) {
    engine::Component* target = FindComponentByTypeName(world, type);
    if (!target) return false;
    // Looked up on the component's own type, which may be a subclass of the one asked for.
    const engine::OpInfo* info = target->type().FindOp(op);
    return info && engine::CallOperation(target, *info, arg);
}

}  // namespace game
