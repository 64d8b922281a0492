#pragma once
// What the running fighting level tells the enemy registry. The level's wave system offers it;
// the registry finds it by type in the running scene (a fight without one, such as an arena,
// keeps the registry's own limit).

namespace game {

class FightRules {
public:
    virtual ~FightRules() = default;
    // How many enemies may attack the player at once.
    virtual int maxAttackers() const = 0;
};

}  // namespace game
