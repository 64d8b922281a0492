#pragma once
// The services' part of the build's configuration (assets/settings/Services.json): the outside
// links the game may open and where the remote records are read from. Read once by every World
// when it starts; tests hand their own record to Services::Configure.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Reflect.h"

namespace engine {

// One outside link: what game code calls it, and its address (https: or mailto:).
struct ServiceLink {
    FB_RECORD(ServiceLink)
    std::string name;
    std::string url;
    static void describe(TypeBuilder<ServiceLink>& t);
};

struct ServiceSettings {
    FB_RECORD(ServiceSettings)
    // The only addresses AppControl opens.
    std::vector<ServiceLink> links;
    // "https://host/base" (records at base/PATH.json), "file:NAME.json" (one JSON file under the
    // assets folder holding every record) or "file:///absolute/path.json".
    std::string remoteEndpoint = "file:remote/Database.json";
    // Whole time one remote read may take; clamped to (0, 10] seconds.
    float remoteTimeoutSeconds = 10;

    static constexpr const char* kAssetName = "Services";
    // The asset; the defaults (no links, the embedded records) when there is none.
    static std::shared_ptr<const ServiceSettings> Load();
    static void describe(TypeBuilder<ServiceSettings>& t);
};

}  // namespace engine
