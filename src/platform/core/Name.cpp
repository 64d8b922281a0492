#include "platform/core/Name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
struct Table {
    std::mutex mutex;
    std::deque<std::string> texts{std::string()};  // id 0: the empty name; a deque never moves them
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0u}};
};
Table& table() {
    static Table* t = new Table();  // lives to the very end: names may be used by static destructors
    return *t;
}
}  // namespace

uint32_t Name::Intern(std::string_view text) {
    if (text.empty()) return 0;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(text);
    if (it != t.ids.end()) return it->second;
    const uint32_t id = static_cast<uint32_t>(t.texts.size());
    t.texts.emplace_back(text);
    t.ids.emplace(t.texts.back(), id);
    return id;
}

Name Name::Existing(std::string_view text) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(text);
    Name n;
    if (it != t.ids.end()) n.id_ = it->second;
    return n;
}

const std::string& Name::Text(uint32_t id) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.texts[id];
}

}  // namespace engine
