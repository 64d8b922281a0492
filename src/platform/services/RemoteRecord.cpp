/*
 * Wraps a parsed JSON document in a shared, immutable root plus a pointer to one node inside it.
 * Child and At step to deeper nodes while sharing the root, so no JSON is copied; a null pointer
 * stands for an absent record, which the readers test before touching the value.
 */
#include "platform/services/RemoteRecord.h"

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

RemoteRecord::RemoteRecord(Json value) {
    auto root = std::make_shared<const Json>(std::move(value));
    // Read from root before the move below, which leaves that pointer empty.
    node_ = root.get();
    root_ = std::move(root);
}

RemoteRecord::RemoteRecord(std::shared_ptr<const Json> root, const Json* node) : root_(std::move(root)), node_(node) {}

bool RemoteRecord::exists() const { return node_ && !node_->is_null(); }
bool RemoteRecord::IsText() const { return node_ && node_->is_string(); }
bool RemoteRecord::HasChildren() const { return node_ && node_->is_object() && !node_->empty(); }

RemoteRecord RemoteRecord::Child(std::string_view name) const {
    if (!node_ || !node_->is_object()) return {};
    auto it = node_->find(name);
    if (it == node_->end()) return {};
    // The address points into the tree that root_ owns, so the child stays valid after its parent
    // record is gone.
    return RemoteRecord(root_, &*it);
}

RemoteRecord RemoteRecord::At(std::string_view path) const {
    RemoteRecord r = *this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // For 'Ads//Banner' the segments are 'Ads', an empty one that is skipped, and 'Banner';
        // once a step is absent, the rest stay absent.
        if (!segment.empty()) r = r.Child(segment);
    }
    return r;
}

std::vector<std::string> RemoteRecord::Keys() const {
    std::vector<std::string> keys;
    if (node_ && node_->is_object())
        for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
    return keys;
}

std::string RemoteRecord::Text(std::string_view fallback) const {
    if (IsText()) return node_->get<std::string>();
    return std::string(fallback);
}

std::optional<double> RemoteRecord::Number() const {
    if (node_ && node_->is_number()) return node_->get<double>();
    return std::nullopt;
}

std::optional<bool> RemoteRecord::Bool() const {
    if (node_ && node_->is_boolean()) return node_->get<bool>();
    return std::nullopt;
}

std::string RemoteRecord::Dump() const { return node_ ? node_->dump() : "null"; }

const Json& RemoteRecord::json() const {
    static const Json null;
    return node_ ? *node_ : null;
}

}  // namespace engine
