#include "platform/ui/RectMask.h"

namespace engine {

FB_REGISTER_COMPONENT(RectMask)

}  // namespace engine
