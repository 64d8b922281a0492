/*
 * Registers both probe components and describes one field and six operations of OpProbe by name,
 * while the shared event log starts null until a fixture sets it.
 */
#include "UiTestSupport.h"

namespace uitest {

std::vector<std::string>* PointerProbe::log = nullptr;

void OpProbe::describe(TypeBuilder<OpProbe>& t) {
    t.field("count", &OpProbe::count)
        .op("Ping", &OpProbe::Ping)
        .op("SetCount", &OpProbe::SetCount)
        .op("SetRatio", &OpProbe::SetRatio)
        .op("SetFlag", &OpProbe::SetFlag)
        .op("Say", &OpProbe::Say)
        .op("Take", &OpProbe::Take);
}

FB_REGISTER_COMPONENT(PointerProbe)
FB_REGISTER_COMPONENT(OpProbe)

}  // namespace uitest
