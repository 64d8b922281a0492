#pragma once
// A button's way to a named screen of the scene's screen manager, from UI templates that cannot
// refer to the manager itself: Open(name) hides every screen and shows that one.

#include <string>

#include "platform/core/World.h"

namespace game {

class ShowScreen : public engine::Component {
    FB_COMPONENT(ShowScreen, engine::Component)
public:
    void Open(const std::string& name);

    static void describe(engine::TypeBuilder<ShowScreen>& t);
};

}  // namespace game
