#pragma once
// What became of an attempt to open or save the preference store. The store keeps working in
// memory whatever the outcome; the status says whether the values are safe on disk.

#include <filesystem>
#include <string>

namespace engine {

enum class StoreStatus {
    Ok,           // every value in memory is on disk
    Recovered,    // the file was damaged and set aside; a fresh file now holds every value
    Unavailable,  // no database could be opened or created: values live in memory only
    ReadOnly,     // the file can be read but not written (read-only file or folder)
    DiskFull,     // no room for the write (device full or the size limit reached)
    IoError,      // the device failed the read or write
    Busy,         // a flush is already running, or another process holds the database
};

const char* ToString(StoreStatus status);

struct StoreResult {
    StoreStatus status = StoreStatus::Ok;
    std::string message;             // empty when Ok; says what went wrong otherwise
    std::filesystem::path setAside;  // where a damaged file was moved, when one was

    // True only when everything in memory is known to be on disk.
    bool ok() const { return status == StoreStatus::Ok || status == StoreStatus::Recovered; }
};

}  // namespace engine
