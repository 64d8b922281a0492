#pragma once
// Key codes as data files name them ("Space", "J", "LeftArrow", "JoystickA"), so that bindings
// can hold a KeyCode field. The names are the input module's own (KeyName).

#include <string>
#include <utility>
#include <vector>

#include "platform/data/Reflect.h"
#include "platform/input/KeyCode.h"

template <>
struct engine::EnumNames<engine::KeyCode> {
    static constexpr const char* name = "KeyCode";
    static std::vector<std::pair<std::string, int>> values() {
        std::vector<std::pair<std::string, int>> out;
        for (int k = 0; k < static_cast<int>(engine::KeyCode::Count); ++k)
            out.emplace_back(std::string(engine::KeyName(static_cast<engine::KeyCode>(k))), k);
        return out;
    }
};
