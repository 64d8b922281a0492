#pragma once
// A small fighter bot for in-process runs of a fighting level, played with the keyboard as a
// player would. Fighting, it plays as the watcher of FightBots.h (short chains, blocks on
// telegraphs, rolls from blows that cannot be blocked); told not to fight, it lines up with the
// nearest living enemy in depth, walks up to it and faces it without striking. With nobody left
// it walks on down the street (along its back half, away from the pit's side) into the next
// opened fence. It only decides the keys of a frame; the caller steps the world.

#include <cmath>
#include <cstddef>

#include "FightBots.h"
#include "game/fight/enemies/EnemyAI.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "game/fight/player/PlayerCombat.h"

namespace game::testing {

class LevelBot {
public:
    // `watch` false keeps the plain style: it stands in front of its enemy and taps Punch every
    // eight frames, so the combo chains (for tests of what a fight looks like, not how it ends).
    LevelBot(engine::World& world, engine::Input& input, bool watch = true)
        : world_(world), keys_(input), watch_(watch) {}

    // Presses or lets go of a key, once per change (a held key stays down between frames).
    void Key(engine::KeyCode k, bool down) { keys_.Key(k, down); }
    void Hold(bool right, bool left, bool up, bool down) {
        Key(engine::KeyCode::RightArrow, right);
        Key(engine::KeyCode::LeftArrow, left);
        Key(engine::KeyCode::UpArrow, up);
        Key(engine::KeyCode::DownArrow, down);
    }
    void LetGo() {
        Hold(false, false, false, false);
        Key(engine::KeyCode::J, false);
    }

    // This frame's keys; `fight` false walks up to enemies without striking.
    void Decide(int frame, bool fight = true) {
        if (fight && watch_) {
            watcher_.Decide(world_, keys_, world_.time.time);
            return;
        }
        engine::GameObject* player = world_.FindWithTag("Player");
        if (!player) return;
        const engine::Vector3 p = player->transform().position();
        auto* combat = player->GetComponent<PlayerCombat>();
        if (engine::GameObject* enemy = nearestEnemy(p)) {
            const engine::Vector3 e = enemy->transform().position();
            const float dx = e.x - p.x, dz = e.z - p.z;
            const bool wantRight = dx < 0;  // screen right is world -X
            const DIRECTION toward = wantRight ? DIRECTION::Right : DIRECTION::Left;
            const bool facing = combat && combat->currentDirection == toward;
            if (std::fabs(dz) > 0.45f || std::fabs(dx) > 1.15f || !facing) {
                const bool walkX = std::fabs(dx) > 0.9f || !facing;
                Hold(walkX && wantRight, walkX && !wantRight, dz < -0.45f, dz > 0.45f);
                Key(engine::KeyCode::J, false);
            } else {
                Hold(false, false, false, false);
                Key(engine::KeyCode::J, fight && frame % 8 < 2);  // a tap every 8 frames: the combo chains
            }
        } else {
            Key(engine::KeyCode::J, false);
            Hold(true, false, p.z > -0.6f, p.z < -1.4f);
        }
    }

private:
    engine::GameObject* nearestEnemy(engine::Vector3 from) const {
        engine::GameObject* best = nullptr;
        float bestD = 1e9f;
        for (auto* ai : world_.FindObjectsOfType<EnemyAI>()) {
            if (ai->isDead) continue;
            const engine::Vector3 q = ai->transform().position();
            const float d = std::fabs(q.x - from.x) + std::fabs(q.z - from.z);
            if (d < bestD) bestD = d, best = &ai->gameObject();
        }
        return best;
    }

    engine::World& world_;
    Keys keys_;
    bool watch_ = true;
    Watcher watcher_;
};

}  // namespace game::testing
