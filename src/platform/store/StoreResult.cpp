/*
 * Maps a StoreStatus to a constant string the caller must not free; the switch has no default, so
 * a value it does not list falls through to "unknown".
 */
#include "platform/store/StoreResult.h"

namespace engine {

const char* ToString(StoreStatus status) {
    switch (status) {
        case StoreStatus::Ok: return "ok";
        case StoreStatus::Recovered: return "recovered";
        case StoreStatus::Unavailable: return "unavailable";
        case StoreStatus::ReadOnly: return "read-only";
        case StoreStatus::DiskFull: return "disk full";
        case StoreStatus::IoError: return "I/O error";
        case StoreStatus::Busy: return "busy";
    }
    return "unknown";
}

}  // namespace engine
