/*
 * Defines the shared journal and the one coroutine of Probe, and registers the four component
 * types.
 */
#include "Probe.h"

namespace enginetest {

std::vector<std::string>* Probe::journal = nullptr;

engine::Routine Probe::Blink() {
    note("Blink0");
    co_await engine::WaitSeconds{0.5f};
    note("Blink1");
}

FB_REGISTER_COMPONENT(Probe)
FB_REGISTER_COMPONENT(Quiet)
FB_REGISTER_COMPONENT(Late)
FB_REGISTER_COMPONENT(Early)

}  // namespace enginetest
