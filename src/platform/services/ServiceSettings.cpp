#include "platform/services/ServiceSettings.h"

#include "platform/data/Resources.h"

namespace engine {

FB_REGISTER_RECORD(ServiceLink)
FB_REGISTER_RECORD(ServiceSettings)

void ServiceLink::describe(TypeBuilder<ServiceLink>& t) {
    t.field("name", &ServiceLink::name).field("url", &ServiceLink::url);
}

void ServiceSettings::describe(TypeBuilder<ServiceSettings>& t) {
    t.field("links", &ServiceSettings::links)
        .field("remoteEndpoint", &ServiceSettings::remoteEndpoint)
        .field("remoteTimeoutSeconds", &ServiceSettings::remoteTimeoutSeconds);
}

std::shared_ptr<const ServiceSettings> ServiceSettings::Load() {
    // An assets folder without the file (a test's own) gets the defaults without a word; a
    // broken file is logged by the resource store.
    if (Resources::Exists<ServiceSettings>(kAssetName))
        if (auto s = Resources::Load<ServiceSettings>(kAssetName)) return s;
    return std::make_shared<const ServiceSettings>();
}

}  // namespace engine
