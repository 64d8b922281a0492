#pragma once
// Interned names: a string stored once for the whole program and compared as a number. Names
// that code uses on every frame (animator parameters, delayed calls) are made once and kept:
//
//   static const engine::Name kRun("Run");
//   animator->SetBool(kRun, running);        // no string hashing per call
//
// A Name converts implicitly from a string, so calls written with literals still work; they
// intern the text on each call (a hash lookup), which is fine outside per-frame code.
// Interning is thread-safe; the text of a Name never moves or changes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Name {
public:
    Name() = default;  // the empty name
    Name(std::string_view text) : id_(Intern(text)) {}
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    uint32_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    const std::string& str() const { return Text(id_); }
    std::string_view view() const { return Text(id_); }

    friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }

    // The name of `text` if it has been interned, else the empty name (no new entry).
    static Name Existing(std::string_view text);

private:
    static uint32_t Intern(std::string_view text);
    static const std::string& Text(uint32_t id);
    uint32_t id_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::Name> {
    size_t operator()(engine::Name n) const noexcept { return n.id(); }
};
