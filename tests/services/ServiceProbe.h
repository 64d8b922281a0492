#pragma once
// A component that uses the services as game code does: it reads a remote record, opens links,
// quits at a chosen frame or once its read is answered, and writes what happened to its
// fields (for dumps) and to the preference store (for runs whose dumps end with the quit).

#include <string>

#include "platform/core/World.h"

namespace servicestest {

class ServiceProbe : public engine::Component {
    FB_COMPONENT(ServiceProbe, engine::Component)
public:
    std::string readPath;   // read in Start when not empty
    int quitAtFrame = -1;   // quits in the Update of this frame
    bool quitWhenRead = false;
    // what came back
    int answers = 0;
    bool readOk = false;
    std::string readError;
    std::string banner;
    std::string lastState;

    void Start() override;
    void Update() override;
    void Read();
    void Quit();
    void Open(const std::string& url);
    void OpenLink(const std::string& name);
    static void describe(engine::TypeBuilder<ServiceProbe>& t);
};

}  // namespace servicestest
