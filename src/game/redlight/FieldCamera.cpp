/*
 * Follows the player down the field, shifting and pulling back to keep nearby rivals in the
 * picture. framed picks a point from the player and the closest running contestants; goal turns it
 * into a camera position and lookPoint into an aim. Start jumps straight to that view, while
 * LateUpdate eases the position towards it and aims anew. Once the player is shot, LateUpdate uses
 * a closer view that leaves rivals out.
 */
#include "game/redlight/FieldCamera.h"

#include <algorithm>
#include <cmath>

#include "game/fight/player/PlayerCombat.h"
#include "game/redlight/PlayerMove.h"

namespace game {

FB_REGISTER_COMPONENT(FieldCamera)

void FieldCamera::describe(engine::TypeBuilder<FieldCamera>& t) {
    t.field("target", &FieldCamera::target)
        .field("height", &FieldCamera::height)
        .field("behind", &FieldCamera::behind)
        .field("sideFollow", &FieldCamera::sideFollow)
        .field("lookAhead", &FieldCamera::lookAhead)
        .field("lookHeight", &FieldCamera::lookHeight)
        .field("climb", &FieldCamera::climb)
        .field("course", &FieldCamera::course)
        .field("damp", &FieldCamera::damp)
        .field("rivals", &FieldCamera::rivals)
        .field("rivalReach", &FieldCamera::rivalReach)
        .field("maxPullBack", &FieldCamera::maxPullBack)
        .field("lingerShare", &FieldCamera::lingerShare);
}

void FieldCamera::findTarget() {
    // A target that is already set is kept; the tag search runs only while there is none.
    if (target) return;
    if (engine::GameObject* player = world().FindWithTag("Player")) target = &player->transform();
}

engine::Vector3 FieldCamera::framed(engine::Vector3 player) const {
    // With no rivals wanted, the camera follows the player alone.
    if (rivals <= 0) return player;
    // The nearest contestants still running, by distance to the player.
    std::vector<std::pair<float, engine::Vector3>> near;
    for (const engine::Ref<Contestant>& ref : field_) {
        const Contestant* c = ref.get();
        // Contestants that have stopped, or whose reference is empty, no longer pull on the view.
        if (!c || c->stopped()) continue;
        const engine::Vector3 p = c->transform().position();
        const float d = (p - player).magnitude();
        if (d <= rivalReach) near.emplace_back(d, p);
    }
    // Compares distances alone; sorting nearest first lets the resize below drop the farthest.
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (near.size() > static_cast<size_t>(rivals)) near.resize(rivals);
    if (near.empty()) return player;
    // The player counts twice: it stays nearer the middle of the picture than any rival.
    float x = 2.0f * player.x, rear = player.z;
    // Forward is towards smaller z, so the largest z belongs to whoever is farthest back. Since
    // rear starts at the player, rivals ahead do not move the camera along the field.
    for (const auto& [d, p] : near) {
        x += p.x;
        rear = std::max(rear, p.z);
    }
    // The 2 matches the player's double weight: a player at x 0 with rivals at 4 and 2 gives 6 / 4
    // = 1.5.
    x /= static_cast<float>(near.size() + 2);
    // The cap stops one straggler from dragging the camera away: with maxPullBack 3 and the player
    // at z 10, a rival at z 20 gives 13.
    return {x, player.y, std::min(rear, player.z + maxPullBack)};
}

engine::Vector3 FieldCamera::goal(engine::Vector3 player) const {
    const engine::Vector3 f = framed(player);
    return {f.x * sideFollow, player.y + height, f.z + behind};
}

engine::Vector3 FieldCamera::lookPoint(engine::Vector3 player) const {
    // Share of the course covered, from 0 to 1, which raises the aim by climb: starting at z 50 on
    // a course of 40, a player at z 30 gives 0.5. A course of 0 or less gives no climb and avoids
    // the division.
    const float run = course > 0 ? engine::Mathf::Clamp01((startZ_ - player.z) / course) : 0.0f;
    const engine::Vector3 f = framed(player);
    // Takes only the sideways shift from framed; depth comes from the player, so pulling back for
    // a rival moves the camera but not the aim.
    return {f.x * sideFollow, player.y + lookHeight + climb * run, player.z - lookAhead};
}

bool FieldCamera::playerShot() {
    const PlayerCombat* p = player_.get();
    // Dead while fin is set does not count as shot, the same test DollShot uses.
    return p && p->dead() && !PlayerCombat::fin;
}

void FieldCamera::Start() {
    findTarget();
    field_.clear();
    for (Contestant* c : FindObjectsOfType<Contestant>()) field_.emplace_back(c);
    player_ = FindObjectOfType<PlayerCombat>();
    if (engine::Transform* t = target.get()) {
        startZ_ = t->position().z;
        // Position comes before LookAt, because the facing is worked out from where the camera
        // stands.
        transform().SetPosition(goal(t->position()));
        transform().LookAt(lookPoint(t->position()));
    }
}

void FieldCamera::LateUpdate() {
    // Tried again here so that a player found only after Start still gets followed.
    findTarget();
    engine::Transform* t = target.get();
    if (!t) return;
    const engine::Vector3 p = t->position();
    // Frame-rate independent easing; unscaled so the view settles while the game is paused.
    const float k = 1.0f - std::exp(-damp * time().unscaledDeltaTime);
    engine::Vector3 at = transform().position();
    if (playerShot()) {
        // The camera lingers on the fallen player, nearer and lower, still facing the doll.
        const engine::Vector3 close{p.x * sideFollow, p.y + height * lingerShare, p.z + behind * lingerShare};
        // Half the usual easing factor, so the move in on the fallen player is slower than normal
        // following.
        transform().SetPosition(at + (close - at) * (k * 0.5f));
        transform().LookAt({p.x * sideFollow, p.y + lookHeight + 1.0f, p.z - lookAhead * 0.5f});
        return;
    }
    transform().SetPosition(at + (goal(p) - at) * k);
    transform().LookAt(lookPoint(p));
}

}  // namespace game
