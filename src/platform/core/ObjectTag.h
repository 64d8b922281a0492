#pragma once
// A game object's tag: reads as its string, and tells the object's world when it is set, so
// the world keeps the tagged objects apart and a search by tag looks only at those.

#include <ostream>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class ObjectTag {
public:
    static constexpr std::string_view kUntagged = "Untagged";

    explicit ObjectTag(GameObject& owner) : owner_(&owner) {}
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other) {
        set(other.value_);
        return *this;
    }
    ObjectTag& operator=(std::string value) {
        set(std::move(value));
        return *this;
    }
    ObjectTag& operator=(const char* value) {
        set(std::string(value));
        return *this;
    }

    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }

    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.value_ == b.value_; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t) { return out << t.value_; }

private:
    void set(std::string value);  // in World.cpp, beside the index it keeps

    GameObject* owner_;
    std::string value_{kUntagged};
};

}  // namespace engine
