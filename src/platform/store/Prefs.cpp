#include "platform/store/Prefs.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/PrefsDatabase.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModule = "store";

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

StoreStatus failureStatus(const sqlite::Error& error) {
    // Damage that could not be set aside leaves nothing to write into.
    return sqlite::IsDamage(error.code) ? StoreStatus::Unavailable : sqlite::StatusOf(error.code);
}

}  // namespace

Prefs::Prefs() = default;

Prefs::~Prefs() {
    if (!db_ && !(mayReconnect_ && HasUnsavedChanges())) return;
    try {
        Flush();
    } catch (...) {
        // Out of memory while saving at exit: nothing more can be done, and a destructor must not throw.
    }
}

fs::path Prefs::File() const { return dir_.empty() ? fs::path() : dir_ / kFileName; }

// ---- values ----

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.value;
}

std::vector<std::pair<std::string, int>> Prefs::Snapshot() const {
    std::vector<std::pair<std::string, int>> out;
    out.reserve(values_.size());
    for (const auto& [key, entry] : values_) out.emplace_back(key, entry.value);
    std::sort(out.begin(), out.end());
    return out;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.try_emplace(std::string(key)).first;
        if (dirty_.capacity() < values_.size()) dirty_.reserve(std::max(values_.size(), 2 * dirty_.capacity()));
    }
    it->second.value = value;
    if (!it->second.dirty) markDirty(*it);
}

void Prefs::markDirty(Map::value_type& item) {
    item.second.dirty = true;
    dirty_.push_back(&item);
}

// ---- opening ----

StoreResult Prefs::Open(const fs::path& dir, const Options& options) {
    if (flushing_) return {StoreStatus::Busy, "cannot open the store while it is being saved", {}};
    if (db_) Close();
    dropSavedEntries();
    dir_ = dir;
    options_ = options;
    opened_ = true;
    mayReconnect_ = false;
    loggedStatus_ = StoreStatus::Ok;
    loggedMessage_.clear();
    lastFailure_.clear();
    StoreResult result = connect();
    report(result);
    return result;
}

StoreResult Prefs::Close() {
    if (flushing_) return {StoreStatus::Busy, "cannot close the store while it is being saved", {}};
    StoreResult result = Flush();
    db_.reset();
    mayReconnect_ = false;
    lastFailure_ = "the store has been closed";
    return result;
}

void Prefs::dropSavedEntries() {
    // What is saved belongs to the file it came from; only unsaved writes move to a new file.
    for (auto it = values_.begin(); it != values_.end();) it = it->second.dirty ? std::next(it) : values_.erase(it);
}

void Prefs::adoptRows(std::vector<PrefRow>& rows) {
    for (auto& item : values_) item.second.inFile = false;
    for (PrefRow& row : rows) {
        auto [it, inserted] = values_.try_emplace(std::move(row.key));
        Entry& e = it->second;
        if (inserted) e.value = row.value;  // otherwise an unsaved write wins over the file
        e.saved = row.value;
        e.inFile = true;
    }
    if (dirty_.capacity() < values_.size()) dirty_.reserve(values_.size());
    for (auto& item : values_) {
        const Entry& e = item.second;
        if (!e.dirty && (!e.inFile || e.value != e.saved)) markDirty(item);
    }
}

StoreResult Prefs::connect() {
    if (dir_.empty()) {
        mayReconnect_ = false;
        return {StoreStatus::Unavailable, "no data folder was given; values live in memory only", {}};
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        // Only a folder known not to exist holds no values that a later save could overwrite.
        std::error_code probe;
        mayReconnect_ = fs::status(dir_, probe).type() == fs::file_type::not_found;
        return {StoreStatus::Unavailable, "cannot create the data folder " + dir_.string() + ": " + ec.message(), {}};
    }

    const fs::path file = dir_ / kFileName;
    const PrefsFileState state = PrefsDatabase::Inspect(file);
    const bool absent = state.absent;
    const bool unknown = state.unknown;
    std::string damage = state.damage;

    StoreResult result;
    std::vector<PrefRow> rows;
    sqlite::Error error;
    std::unique_ptr<PrefsDatabase> db;
    if (damage.empty()) {
        db = PrefsDatabase::Open(file, options_.maxFileBytes, rows, error);
        if (!db && sqlite::IsDamage(error.code)) damage = error.text;
    }
    if (!damage.empty()) {
        fs::path aside;
        if (sqlite::Error moved = PrefsDatabase::SetAside(file, aside)) {
            // The damaged contents are lost to us anyway; a later flush may manage the move.
            mayReconnect_ = true;
            return {StoreStatus::Unavailable, file.string() + " is damaged (" + damage + ") and " + moved.text, {}};
        }
        result = {StoreStatus::Recovered,
                  file.string() + " was damaged (" + damage + "); moved it to " + aside.string() +
                      " and started a fresh one",
                  aside};
        LogWarning(kModule, result.message);
        rows.clear();
        db = PrefsDatabase::Open(file, options_.maxFileBytes, rows, error);
    }

    if (!db) {
        StoreResult failed{failureStatus(error), file.string() + ": " + error.text, result.setAside};
        if (absent || result.status == StoreStatus::Recovered) {
            mayReconnect_ = true;  // nothing on disk that a later save could overwrite
        } else if (unknown) {
            mayReconnect_ = false;
        } else {
            // Cannot write, but perhaps read: keep the player's progress visible this run.
            std::vector<PrefRow> readable;
            if (sqlite::Error readError = PrefsDatabase::ReadOnly(file, readable)) {
                failed.message += "; its values cannot be read either (" + readError.text + ")";
                mayReconnect_ = false;
            } else {
                adoptRows(readable);
                failed.message += "; its values were read, changes are kept in memory";
                mayReconnect_ = true;
            }
        }
        return failed;
    }

    db_ = std::move(db);
    mayReconnect_ = true;
    adoptRows(rows);
    return result;
}

// ---- saving ----

StoreResult Prefs::Flush() {
    // Re-entry (a flush from an event filter while one runs) must not touch the transaction.
    if (flushing_) return {StoreStatus::Busy, "a flush is already running", {}};
    FlagScope scope(flushing_);
    StoreResult result = flushOnce();
    report(result);
    return result;
}

StoreResult Prefs::flushOnce() {
    StoreResult opened;
    if (!db_) {
        if (!opened_ || dir_.empty()) return {StoreStatus::Unavailable, "the store has no data folder", {}};
        if (!mayReconnect_) return {StoreStatus::Unavailable, lastFailure_, {}};
        opened = connect();
        if (!db_) return opened;
    }
    const fs::path file = File();
    if (!db_->StillAtPath()) {
        // Deleted or replaced while open: what this connection writes would reach no one.
        // Start again from the path, saving everything in memory.
        LogWarning(kModule, file.string() + " was removed or replaced while in use; writing it again");
        if (sqlite::Error e = db_->EmptyLog()) LogWarning(kModule, "could not empty the old file's log: " + e.text);
        db_.reset();
        opened = connect();
        if (!db_) return opened;
    }
    sqlite::Error error = writeDirty();
    // Damage from outside (the file emptied, cut or overwritten in place) is invisible to the
    // write itself: read back that the file holds every value.
    if (!error) error = db_->Verify(values_.size());
    if (error && sqlite::IsDamage(error.code)) {
        // The file went bad while open: set it aside and save everything into a fresh one.
        db_.reset();
        fs::path aside;
        if (sqlite::Error moved = PrefsDatabase::SetAside(file, aside)) {
            mayReconnect_ = true;
            return {StoreStatus::Unavailable, file.string() + " is damaged (" + error.text + ") and " + moved.text, {}};
        }
        LogWarning(kModule, file.string() + " was damaged (" + error.text + "); moved it to " + aside.string() +
                                " and started a fresh one");
        opened = connect();
        if (!db_) return opened;
        opened.status = StoreStatus::Recovered;
        opened.setAside = aside;
        error = writeDirty();
    }
    if (error) return {failureStatus(error), file.string() + ": " + error.text, opened.setAside};
    return opened;
}

sqlite::Error Prefs::writeDirty() {
    std::vector<PrefWrite> writes;
    writes.reserve(dirty_.size());
    for (const Map::value_type* item : dirty_) {
        const Entry& e = item->second;
        if (!e.inFile || e.value != e.saved) writes.push_back({item->first, e.value});
    }
    if (!writes.empty()) {
        if (sqlite::Error error = db_->Write(writes)) return error;
    }
    for (Map::value_type* item : dirty_) {
        Entry& e = item->second;
        e.saved = e.value;
        e.inFile = true;
        e.dirty = false;
    }
    dirty_.clear();
    return {};
}

std::optional<StoreResult> Prefs::FlushIfDue(double nowSeconds) {
    if (!std::isfinite(nowSeconds)) return std::nullopt;
    // A clock that jumped back (a new time base) restarts the interval instead of stalling it.
    if (!clockStarted_ || nowSeconds + flushInterval_ < nextFlushDue_) {
        clockStarted_ = true;
        nextFlushDue_ = nowSeconds + flushInterval_;
        return std::nullopt;
    }
    if (!HasUnsavedChanges() || nowSeconds < nextFlushDue_) return std::nullopt;
    nextFlushDue_ = nowSeconds + flushInterval_;
    return Flush();
}

void Prefs::SetFlushInterval(double seconds) {
    flushInterval_ = std::isfinite(seconds) ? std::max(0.0, seconds) : kDefaultFlushInterval;
}

void Prefs::report(const StoreResult& result) {
    if (result.ok()) {
        if (loggedStatus_ != StoreStatus::Ok) LogWarning(kModule, "saving works again");
        loggedStatus_ = StoreStatus::Ok;
        loggedMessage_.clear();
        return;
    }
    lastFailure_ = result.message;
    if (!opened_) return;
    // The periodic flush retries every few seconds; the same fault is logged once, not each time.
    if (result.status == loggedStatus_ && result.message == loggedMessage_) return;
    loggedStatus_ = result.status;
    loggedMessage_ = result.message;
    LogWarning(kModule, result.message);
}

}  // namespace engine
