#pragma once
// The persistent integer preference store: 32-bit signed values under case-sensitive keys.
//
// Reads and writes work on memory: a read sees a write at once, a key never written reads the
// given default (0), and writing an existing key costs about a hash-map write and allocates
// nothing. Keys are never deleted.
//
// Persistence is separate. Flush() writes every changed value to an SQLite database
// (<dir>/prefs.db, WAL, synchronous=NORMAL) in one transaction, so a crash at any moment leaves
// each value either old or new. The owner flushes at its moments (scene loads, FlushIfDue()
// every few seconds, going to the background); the destructor flushes last.
//
// Faults of the database never stop the store. A damaged file is moved aside
// ("prefs.db.damaged-<n>") and a fresh one started; values that cannot be written stay in
// memory and are retried by the next flush. Every fault is logged and returned as a result; a
// result is ok() only when the values really are on disk.
//
// @warning Single-threaded: reads, writes and flushes belong to the main thread. Flush() may be
// called at any moment on it, including from an event filter inside SDL's event pump; a flush
// that starts while another is running returns Busy and changes nothing.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/StoreResult.h"

namespace engine {

class PrefsDatabase;
struct PrefRow;
namespace sqlite {
struct Error;
}

struct PrefsOptions {
    // Caps the database file's size (0: no cap). A flush that would pass it fails as on a full
    // disk.
    std::int64_t maxFileBytes = 0;
};

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.db";
    static constexpr double kDefaultFlushInterval = 3.0;

    using Options = PrefsOptions;

    // An empty store that lives in memory until Open() gives it a folder.
    Prefs();
    // Flushes (when a database is or may become available) and closes.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens or creates <dir>/prefs.db (creating `dir` too) and loads its values. Values written
    // before and not yet saved win over the file's and are saved at the next flush. A database
    // already open is flushed and closed first. After a failure the store keeps working in
    // memory; if the file's contents were readable (or there was none), later flushes try to
    // open it again.
    StoreResult Open(const std::filesystem::path& dir, const Options& options = {});
    // Flushes, then closes the database; the values stay readable in memory.
    StoreResult Close();
    // Whether a database is open for writing.
    bool IsOpen() const { return db_ != nullptr; }
    // <dir>/prefs.db of the last Open(), empty before.
    std::filesystem::path File() const;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    std::size_t Size() const { return values_.size(); }
    // Every key and its value, sorted by key (what a session recording starts from).
    std::vector<std::pair<std::string, int>> Snapshot() const;

    // Writes every value changed since the last successful flush, in one transaction.
    StoreResult Flush();
    // Flushes when there are unsaved changes and the flush interval has passed since the last
    // attempt (the first call starts the clock); nullopt when no flush was due.
    std::optional<StoreResult> FlushIfDue(double nowSeconds);
    void SetFlushInterval(double seconds);
    // Whether some value written may not be on disk yet.
    bool HasUnsavedChanges() const { return !dirty_.empty(); }

private:
    struct Entry {
        int value = 0;
        int saved = 0;        // the file's value, meaningful when inFile
        bool inFile = false;  // the open database holds this key
        bool dirty = false;   // listed in dirty_
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    void markDirty(Map::value_type& item);
    StoreResult connect();
    StoreResult flushOnce();
    sqlite::Error writeDirty();
    void dropSavedEntries();
    void adoptRows(std::vector<PrefRow>& rows);
    void report(const StoreResult& result);

    Map values_;
    // Entries waiting to be saved. Map nodes never move, so the pointers stay valid; capacity is
    // kept at the map's size so that marking an existing key never allocates.
    std::vector<Map::value_type*> dirty_;

    std::unique_ptr<PrefsDatabase> db_;
    std::filesystem::path dir_;
    Options options_;
    bool opened_ = false;        // Open() was called: faults from now on are logged
    bool mayReconnect_ = false;  // a flush without a database may try to open it again
    bool flushing_ = false;

    double flushInterval_ = kDefaultFlushInterval;
    bool clockStarted_ = false;
    double nextFlushDue_ = 0;

    StoreStatus loggedStatus_ = StoreStatus::Ok;
    std::string loggedMessage_;
    std::string lastFailure_;
};

}  // namespace engine
