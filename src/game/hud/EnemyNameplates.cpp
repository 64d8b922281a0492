#include "game/hud/EnemyNameplates.h"

#include <algorithm>
#include <cmath>

#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace game {

FB_REGISTER_COMPONENT(EnemyNameplates)

namespace {
template <class T>
T* findInChildren(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name == name)
            if (T* t = child->gameObject().GetComponent<T>()) return t;
        if (T* t = findInChildren<T>(child->gameObject(), name)) return t;
    }
    return nullptr;
}
}  // namespace

void EnemyNameplates::describe(engine::TypeBuilder<EnemyNameplates>& t) {
    t.field("plateTemplate", &EnemyNameplates::plateTemplate)
        .field("heightAboveHead", &EnemyNameplates::heightAboveHead)
        .field("topClearance", &EnemyNameplates::topClearance)
        .field("shown", &EnemyNameplates::shown);
}

EnemyNameplates::Plate* EnemyNameplates::plate(size_t index) {
    while (plates_.size() <= index) {
        engine::GameObject* go = Instantiate(plateTemplate);
        if (!go) return nullptr;
        go->transform().SetParent(&transform(), false);
        Plate p;
        p.rect = go->GetComponent<engine::RectTransform>();
        p.name = findInChildren<engine::Text>(*go, "Name");
        p.fill = findInChildren<engine::Image>(*go, "Fill");
        plates_.push_back(p);
    }
    Plate& p = plates_[index];
    return p.rect ? &p : nullptr;
}

void EnemyNameplates::hideFrom(size_t index) {
    for (size_t i = index; i < plates_.size(); ++i)
        if (plates_[i].rect && plates_[i].rect->gameObject().activeSelf()) plates_[i].rect->gameObject().SetActive(false);
}

void EnemyNameplates::LateUpdate() {
    engine::Camera* cam = engine::Camera::main(world());
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    size_t used = 0;
    float ceiling = 0.0f;
    if (cam && canvas && plateTemplate) {
        const float scale = canvas->scaleFactor();
        if (scale > 0) ceiling = static_cast<float>(world().screen.height) / scale - topClearance;
        for (const auto& entry : EnemyManager::enemyList) {
            engine::GameObject* enemy = entry.get();
            if (!enemy || !enemy->activeInHierarchy()) continue;
            auto* ai = enemy->GetComponent<EnemyAI>();
            if (!ai || ai->isDead) continue;
            float top = 1.8f;
            if (ai->capsule) top = ai->capsule->bounds().max().y - enemy->transform().position().y;
            const engine::Vector3 head = enemy->transform().position() + engine::Vector3::up() * (top + heightAboveHead);
            const engine::Vector3 screen = cam->WorldToScreenPoint(head);
            // Behind the camera or off the screen (with room for the plate itself): no plate.
            const float margin = 100 * scale;
            const auto& view = world().screen;
            if (screen.z <= 0 || scale <= 0 || screen.x < -margin || screen.y < -margin ||
                screen.x > static_cast<float>(view.width) + margin || screen.y > static_cast<float>(view.height) + margin)
                continue;
            Plate* p = plate(used);
            if (!p) break;
            ++used;
            if (!p->rect->gameObject().activeSelf()) p->rect->gameObject().SetActive(true);
            if (placed_.size() < used) placed_.resize(used);
            placed_[used - 1] = {screen.x / scale, screen.y / scale};
            if (p->name && p->name->text != ai->enemyName) p->name->text = ai->enemyName;
            if (p->fill)
                if (auto* health = enemy->GetComponent<HealthSystem>()) p->fill->fillAmount = health->Percentage();
        }
    }
    // The spreading depends only on where the plates would stand and the ceiling: while
    // neither moved (a still fight, a paused game) the plates stay where they are.
    const float top = topClearance > 0 ? ceiling : 0.0f;
    if (used != spreadCount_ || top != spreadCeiling_ ||
        !std::equal(placed_.begin(), placed_.begin() + static_cast<long>(used), spreadFrom_.begin())) {
        spreadFrom_.assign(placed_.begin(), placed_.begin() + static_cast<long>(used));
        spreadCount_ = used;
        spreadCeiling_ = top;
        spreadOut(used, top);
    }
    shown = static_cast<int>(used);
    hideFrom(used);
}

void EnemyNameplates::spreadOut(size_t count, float ceiling) {
    // Enemies side by side would stack their plates on one another: from the lowest up, a plate
    // that overlaps one already placed moves up above it.
    order_.resize(count);
    for (size_t i = 0; i < count; ++i) order_[i] = i;
    std::sort(order_.begin(), order_.begin() + static_cast<long>(count),
              [&](size_t a, size_t b) { return placed_[a].y < placed_[b].y; });
    for (size_t k = 0; k < count; ++k) {
        const size_t i = order_[k];
        const engine::Vector2 size = plates_[i].rect->sizeDelta();
        // Only plates beside it along X can be covered, and moves change Y alone: those are
        // found once, in placing order, so a crowd costs what its neighbours cost.
        beside_.clear();
        for (size_t m = 0; m < k; ++m)
            if (std::fabs(placed_[i].x - placed_[order_[m]].x) < size.x) beside_.push_back(order_[m]);
        // The plate placed before it that this one covers, if any.
        auto covered = [&]() -> const engine::Vector2* {
            for (size_t m : beside_) {
                const engine::Vector2& other = placed_[m];
                if (std::fabs(placed_[i].x - other.x) < size.x && placed_[i].y < other.y + size.y - 0.5f &&
                    placed_[i].y > other.y - size.y + 0.5f)
                    return &other;
            }
            return nullptr;
        };
        // Each move lifts the plate clear of one below it; k moves are enough for k plates.
        for (size_t moves = 0; moves <= k; ++moves) {
            const engine::Vector2* other = covered();
            if (!other) break;
            placed_[i].y = other->y + size.y;
        }
        if (ceiling > 0) {
            const float above = size.y * (1.0f - plates_[i].rect->pivot().y);
            if (placed_[i].y > ceiling - above) {
                // Pushed up against the bars: it comes down to them, then below every plate it
                // would cover there, so that plates near the top of the screen never pile up.
                placed_[i].y = ceiling - above;
                for (size_t moves = 0; moves <= k; ++moves) {
                    const engine::Vector2* other = covered();
                    if (!other) break;
                    placed_[i].y = other->y - size.y;
                }
            }
        }
        if (plates_[i].rect->anchoredPosition() != placed_[i]) plates_[i].rect->SetAnchoredPosition(placed_[i]);
    }
}

void EnemyNameplates::OnDisable() {
    hideFrom(0);
    shown = 0;
}

}  // namespace game
