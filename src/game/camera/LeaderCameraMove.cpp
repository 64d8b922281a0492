/*
 * Turns each entrance event into a coroutine that rewrites the follow's AdditionalOffset every
 * frame: eased in, held, eased out. The component is subscribed while enabled, and moving marks an
 * offset that still has to be undone.
 */
#include "game/camera/LeaderCameraMove.h"

#include <algorithm>

#include "game/camera/CameraFollow.h"
#include "game/fight/unit/LeaderEvents.h"

namespace game {

FB_REGISTER_COMPONENT(LeaderCameraMove)

void LeaderCameraMove::describe(engine::TypeBuilder<LeaderCameraMove>& t) {
    t.field("panShare", &LeaderCameraMove::panShare)
        .field("maxPan", &LeaderCameraMove::maxPan)
        .field("zoomIn", &LeaderCameraMove::zoomIn)
        .field("easeTime", &LeaderCameraMove::easeTime)
        .field("moving", &LeaderCameraMove::moving);
}

void LeaderCameraMove::OnEnable() {
    token_ = LeaderEvents::onEntrance.Subscribe([this](engine::GameObject* leader, float seconds) {
        if (!leader) return;
        StopAllCoroutines();
        // Both eases come out of the entrance's length: 3 s with an easeTime of 0.45 leaves a hold
        // of 2.1 s. Below 0.9 s the hold is 0.
        StartCoroutine(Move(leader, std::max(0.0f, seconds - 2 * easeTime)), "Move");
    });
}

void LeaderCameraMove::OnDisable() {
    LeaderEvents::onEntrance.Unsubscribe(token_);
    // Without the test of moving, disabling an idle camera would wipe an offset that another
    // component had set.
    if (auto* follow = GetComponent<CameraFollow>(); follow && moving) follow->AdditionalOffset = engine::Vector3::zero();
    moving = false;
}

engine::Routine LeaderCameraMove::Move(engine::Ref<engine::GameObject> leader, float hold) {
    engine::Ref<CameraFollow> follow = GetComponent<CameraFollow>();
    if (!follow) co_return;
    moving = true;
    // Worked out afresh each frame, so the pan tracks both ends; a leader that is gone gives no
    // pan. At a panShare of 0.6 and a maxPan of 7, a leader 10 m away pans 6 m, one 15 m away 7 m.
    const auto offsetAt = [&](float k) {
        const float from = follow->MiddlePosition.x;
        const float to = leader ? leader->transform().position().x : from;
        const float pan = std::clamp((to - from) * panShare, -maxPan, maxPan);
        return engine::Vector3{pan * k, 0, -zoomIn * k};
    };
    for (float t = 0; t < easeTime; t += time().deltaTime) {
        if (!follow) co_return;
        follow->AdditionalOffset = offsetAt(engine::Mathf::SmoothStep(0, 1, t / easeTime));
        co_await engine::NextFrame{};
    }
    for (float t = 0; t < hold; t += time().deltaTime) {
        if (!follow) co_return;
        follow->AdditionalOffset = offsetAt(1);
        co_await engine::NextFrame{};
    }
    for (float t = 0; t < easeTime; t += time().deltaTime) {
        if (!follow) co_return;
        follow->AdditionalOffset = offsetAt(1 - engine::Mathf::SmoothStep(0, 1, t / easeTime));
        co_await engine::NextFrame{};
    }
    // The last pass of the loop still leaves a small offset, so it is cleared exactly here.
    if (follow) follow->AdditionalOffset = engine::Vector3::zero();
    moving = false;
}

}  // namespace game
