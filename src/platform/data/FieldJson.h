#pragma once
// Reading and writing reflected values as JSON. Shared by the scene/template loader, settings
// assets and the automation dump; only data-loading files include it (nlohmann is heavy).

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/Reflect.h"

namespace engine {

using Json = nlohmann::json;

// Parses a data file with the limits every loader applies: at most `maxBytes`, nesting at most
// 64 deep (checked before the parser sees the text), no trailing garbage. On failure `error`
// names the file and the position.
bool ParseJsonFile(const std::string& path, Json& out, std::string& error, size_t maxBytes = 16u << 20);
bool ParseJsonText(const std::string& text, const std::string& what, Json& out, std::string& error);

// A reference written in a data file, resolved once every object of the file exists.
struct PendingRef {
    void* field;
    const FieldType* type;
    std::string id;
    std::string child;  // optional path below the referenced object
    std::string where;  // for messages
};

struct ReadContext {
    std::string where;                   // "file: object 'A/B', component T, field 'f'"
    std::vector<std::string>* errors;    // faults found
    std::vector<PendingRef>* refs;       // references to resolve later (null: refs refused)
};

// Reads `value` into the object at `address` of type `type`. Faults are appended to
// ctx.errors and the field keeps its value.
void ReadValue(const Json& value, void* address, const FieldType& type, const ReadContext& ctx);
// Reads the fields of a component or record from a JSON object; `skipKeys` are not fields.
void ReadFields(const Json& object, void* self, const TypeInfo& type, const ReadContext& ctx,
                std::initializer_list<const char*> skipKeys);

// JSON for a value (dump); references become {"ref": "path"} and assets their names.
Json WriteValue(const void* address, const FieldType& type);
Json WriteFields(const void* self, const TypeInfo& type);

}  // namespace engine
