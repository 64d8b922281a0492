#pragma once
// Templates: object trees kept as data (assets/templates/NAME.json) and copied into the running
// scene with Instantiate. Fields of type PrefabRef take a template name in data files.

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Prefab {
public:
    struct Data;  // the parsed file; only the loader looks inside
    explicit Prefab(std::string name, std::shared_ptr<const Data> data);
    const std::string& name() const { return name_; }
    const Data& data() const { return *data_; }

private:
    std::string name_;
    std::shared_ptr<const Data> data_;
};

using PrefabRef = std::shared_ptr<const Prefab>;

// Builds a copy of the template, woken at once (Awake/OnEnable run inside this call). With a
// position/rotation the root is placed there in world space, else it keeps the template's own
// local values. Null (and logged) when the template has faults that stop it being built.
GameObject* Instantiate(World& world, const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace engine
