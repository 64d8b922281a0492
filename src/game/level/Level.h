#pragma once
// The start-up scene's loader: when it starts it loads the first level, "LEVEL 1", at once (a
// direct scene load, no fade). ChangeLevel() does nothing.

#include "platform/core/World.h"

namespace game {

class Level : public engine::Component {
    FB_COMPONENT(Level, engine::Component)
public:
    static constexpr const char* kFirstLevel = "LEVEL 1";

    void ChangeLevel() {}

    void Start() override;

    static void describe(engine::TypeBuilder<Level>& t);
};

}  // namespace game
