#pragma once
// A record read from the remote key-value database: a JSON value with its children, shared and
// read-only, cheap to copy. Looking up what is not there gives an absent record rather than a
// fault, so reading a record of the expected shape stays one line:
//
//   std::string id = result.record.Child("Interstitial").Text();   // "" when missing
//   RemoteRecord banner = result.record.At("Ads/Banner");
//
// Absent and JSON null are the same to callers: exists() is false, Text() is the fallback.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class RemoteRecord {
public:
    RemoteRecord() = default;  // absent
    explicit RemoteRecord(nlohmann::json value);

    bool exists() const;
    bool IsText() const;
    bool HasChildren() const;  // a JSON object with at least one key

    // The child under `name`; absent when this is not an object or has no such key.
    RemoteRecord Child(std::string_view name) const;
    // A child further down: "A/B/C" (empty segments are skipped).
    RemoteRecord At(std::string_view path) const;
    // Names of the children, sorted.
    std::vector<std::string> Keys() const;

    // The value when it is a string; `fallback` otherwise.
    std::string Text(std::string_view fallback = {}) const;
    std::optional<double> Number() const;
    std::optional<bool> Bool() const;

    // The JSON text of the record ("null" when absent).
    std::string Dump() const;
    // The value itself (null when absent). Include <nlohmann/json.hpp> to use it.
    const nlohmann::json& json() const;

private:
    RemoteRecord(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node);

    std::shared_ptr<const nlohmann::json> root_;  // keeps `node_` alive
    const nlohmann::json* node_ = nullptr;
};

}  // namespace engine
