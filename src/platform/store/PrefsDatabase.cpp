#include "platform/store/PrefsDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A flush may run from the event filter while the app is going to the background: waiting long
// for another process's lock there is worse than retrying at the next flush.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

sqlite::Error damage(std::string text) {
    return sqlite::Error{SQLITE_CORRUPT, std::move(text)};
}

// Runs a one-row pragma and returns its first column as text.
sqlite::Error pragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite::Stmt stmt;
    if (sqlite::Error e = sqlite::Prepare(db, sql, stmt)) return e;
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        return {};
    }
    if (rc == SQLITE_DONE) return {};
    return sqlite::LastError(db, rc);
}

sqlite::Error checkIntegrity(sqlite3* db) {
    std::string verdict;
    // Reading the first page here is also what turns a garbage header into SQLITE_NOTADB.
    if (sqlite::Error e = pragmaText(db, "PRAGMA integrity_check(1)", verdict)) return e;
    if (verdict != "ok") return damage("integrity check failed: " + verdict);
    return {};
}

sqlite::Error readRows(sqlite3* db, std::vector<PrefRow>& rows) {
    sqlite::Stmt stmt;
    if (sqlite::Error e = sqlite::Prepare(db, "SELECT key, value FROM prefs", stmt)) {
        // A "prefs" table without our columns: someone else's file, not ours to write into.
        if ((e.code & 0xff) == SQLITE_ERROR) return damage("unexpected table layout: " + e.text);
        return e;
    }
    rows.clear();
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = stmt.get();
        sqlite3_int64 value = sqlite3_column_int64(s, 1);
        bool typed = sqlite3_column_type(s, 0) != SQLITE_NULL && sqlite3_column_type(s, 1) == SQLITE_INTEGER;
        if (!typed || value < INT_MIN || value > INT_MAX) {
            ++skipped;
            continue;
        }
        const void* key = sqlite3_column_blob(s, 0);
        int size = sqlite3_column_bytes(s, 0);
        rows.push_back({std::string(static_cast<const char*>(key), key ? static_cast<size_t>(size) : 0u),
                        static_cast<int>(value)});
    }
    if (rc != SQLITE_DONE) return sqlite::LastError(db, rc);
    if (skipped > 0) LogWarningf("store", "ignored %d stored values that are not 32-bit integers", skipped);
    return {};
}

void removeWithCompanions(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(file) += suffix, ec);
}

// Builds a new store file under a temporary name and renames it into place only when whole, so
// that a crash while creating it never leaves a file that could be taken for damage.
sqlite::Error createFile(const fs::path& file) {
    const fs::path building = fs::path(file) += ".new";
    removeWithCompanions(building);  // left by a run that died while creating it
    sqlite::Error error;
    {
        sqlite::Db db;
        if ((error = sqlite::Open(building.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db))) {
            removeWithCompanions(building);
            return error;
        }
        std::string mode;
        if (!(error = pragmaText(db.get(), "PRAGMA journal_mode=WAL", mode)))
            error = sqlite::Exec(db.get(), kCreateTable);
        // Closing the only connection moves everything into the main file and removes the WAL.
        if (!error && sqlite3_close(db.release()) != SQLITE_OK)
            error = sqlite::Error{SQLITE_IOERR, "cannot complete the new file"};
    }
    std::error_code ec;
    if (!error && fs::exists(fs::path(building) += "-wal", ec))
        error = sqlite::Error{SQLITE_IOERR, "cannot complete the new file"};
    if (!error) {
        fs::rename(building, file, ec);
        if (ec) error = sqlite::Error{SQLITE_CANTOPEN, "cannot put the new file in place: " + ec.message()};
    }
    if (error) removeWithCompanions(building);
    return error;
}

}  // namespace

PrefsFileState PrefsDatabase::Inspect(const fs::path& file) {
    PrefsFileState state;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        state.absent = true;
        return state;
    }
    if (ec) {
        state.unknown = true;
        return state;
    }
    if (!fs::is_regular_file(status)) {
        state.damage = "it is not a regular file";
        return state;
    }
    // The store never leaves an empty or header-less file: a database's first page holds the
    // header from the moment it is created.
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    static constexpr size_t kHeaderSize = 100;
    char header[kHeaderSize] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return state;  // unreadable: SQLite will say why
    in.read(header, kHeaderSize);
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) state.damage = "it is empty";
    else if (got < kHeaderSize) state.damage = "it is too short to be a database";
    else if (std::memcmp(header, kMagic, sizeof kMagic) != 0) state.damage = "it has no database header";
    return state;
}

bool PrefsDatabase::StillAtPath() const {
    struct stat now {};
    return ::stat(file_.c_str(), &now) == 0 && static_cast<std::uint64_t>(now.st_dev) == device_ &&
           static_cast<std::uint64_t>(now.st_ino) == inode_;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const fs::path& file, std::int64_t maxBytes,
                                                   std::vector<PrefRow>& rows, sqlite::Error& error) {
    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase());
    std::error_code ec;
    if (fs::status(file, ec).type() == fs::file_type::not_found && (error = createFile(file))) return nullptr;
    error = sqlite::Open(file.string(), SQLITE_OPEN_READWRITE, self->db_);
    if (error) return nullptr;
    sqlite3* db = self->db_.get();
    // SQLite quietly opens a file it may not write read-only; every write would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = sqlite::Error{SQLITE_READONLY, "the file is read-only"};
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::string mode;
    if ((error = pragmaText(db, "PRAGMA journal_mode=WAL", mode))) return nullptr;
    if (mode != "wal") LogWarningf("store", "%s: journal mode is '%s', not WAL", file.c_str(), mode.c_str());
    if ((error = sqlite::Exec(db, "PRAGMA synchronous=NORMAL"))) return nullptr;
    if ((error = checkIntegrity(db))) return nullptr;
    if ((error = sqlite::Exec(db, kCreateTable))) return nullptr;
    if ((error = readRows(db, rows))) return nullptr;
    if (maxBytes > 0) {
        std::string pageSize;
        if ((error = pragmaText(db, "PRAGMA page_size", pageSize))) return nullptr;
        long long pages = maxBytes / std::max(1LL, std::atoll(pageSize.c_str()));
        // The limit never goes below the file's present size: SQLite clamps it there.
        std::string sql = "PRAGMA max_page_count=" + std::to_string(std::max(1LL, pages));
        if ((error = sqlite::Exec(db, sql.c_str()))) return nullptr;
    }
    if ((error = sqlite::Prepare(db, "BEGIN IMMEDIATE", self->begin_))) return nullptr;
    if ((error = sqlite::Prepare(db,
                                 "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 self->upsert_))) {
        if ((error.code & 0xff) == SQLITE_ERROR) error = damage("unexpected table layout: " + error.text);
        return nullptr;
    }
    if ((error = sqlite::Prepare(db, "COMMIT", self->commit_))) return nullptr;
    if ((error = sqlite::Prepare(db, "ROLLBACK", self->rollback_))) return nullptr;
    // The file exists by now (switching to WAL wrote its header): remember which file it is.
    struct stat opened {};
    if (::stat(file.c_str(), &opened) != 0) {
        error = sqlite::Error{SQLITE_CANTOPEN, "the file vanished while being opened"};
        return nullptr;
    }
    self->file_ = file;
    self->device_ = static_cast<std::uint64_t>(opened.st_dev);
    self->inode_ = static_cast<std::uint64_t>(opened.st_ino);
    return self;
}

sqlite::Error PrefsDatabase::ReadOnly(const fs::path& file, std::vector<PrefRow>& rows) {
    sqlite::Db db;
    // immutable=1: no locks, no shared-memory file, no WAL; all of which a read-only folder
    // cannot hold. A closed store leaves no WAL behind, so the main file has every value.
    if (sqlite::Error e = sqlite::Open(sqlite::FileUri(file.string(), "immutable=1"),
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db))
        return e;
    if (sqlite::Error e = checkIntegrity(db.get())) return e;
    return readRows(db.get(), rows);
}

sqlite::Error PrefsDatabase::SetAside(const fs::path& file, fs::path& movedTo) {
    static const char* const kCompanions[] = {"-wal", "-shm"};
    std::error_code ec;
    fs::path target;
    for (int n = 1;; ++n) {
        if (n > 10000) return sqlite::Error{SQLITE_CANTOPEN, "no free name to set the damaged file aside"};
        target = file;
        target += ".damaged-" + std::to_string(n);
        bool taken = fs::exists(fs::symlink_status(target, ec));
        for (const char* suffix : kCompanions) taken = taken || fs::exists(fs::symlink_status(fs::path(target) += suffix, ec));
        if (!taken) break;
    }
    fs::rename(file, target, ec);
    if (ec) return sqlite::Error{SQLITE_CANTOPEN, "cannot move " + file.string() + " aside: " + ec.message()};
    for (const char* suffix : kCompanions) {
        fs::path from = fs::path(file) += suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, fs::path(target) += suffix, ec);
        if (ec) fs::remove(from, ec);
        if (ec) return sqlite::Error{SQLITE_CANTOPEN, "cannot move " + from.string() + " aside: " + ec.message()};
    }
    movedTo = target;
    return {};
}

sqlite::Error PrefsDatabase::EmptyLog() {
    std::string verdict;
    // The first column is 1 when the checkpoint could not complete.
    if (sqlite::Error e = pragmaText(db_.get(), "PRAGMA wal_checkpoint(TRUNCATE)", verdict)) return e;
    if (verdict != "0") return sqlite::Error{SQLITE_BUSY, "the log could not be emptied"};
    return {};
}

sqlite::Error PrefsDatabase::Verify(std::size_t expectedRows) const {
    const PrefsFileState state = Inspect(file_);
    if (state.absent) return damage("it vanished while in use");
    if (!state.damage.empty()) return damage(state.damage);
    sqlite::Db reader;
    if (sqlite::Error e = sqlite::Open(file_.string(), SQLITE_OPEN_READONLY, reader))
        return sqlite::IsDamage(e.code) ? e : sqlite::Error{};
    sqlite3_busy_timeout(reader.get(), kBusyTimeoutMs);
    // The rows readRows() takes as ours.
    sqlite::Stmt count;
    sqlite::Error e = sqlite::Prepare(reader.get(),
                                      "SELECT count(*) FROM prefs WHERE key IS NOT NULL AND typeof(value) = 'integer' "
                                      "AND value BETWEEN -2147483648 AND 2147483647",
                                      count);
    if (e) {
        if ((e.code & 0xff) == SQLITE_ERROR) return damage("its table is gone");
        return sqlite::IsDamage(e.code) ? e : sqlite::Error{};
    }
    int rc = sqlite3_step(count.get());
    if (rc != SQLITE_ROW) {
        e = sqlite::LastError(reader.get(), rc);
        return sqlite::IsDamage(e.code) ? e : sqlite::Error{};
    }
    const auto rows = static_cast<std::size_t>(sqlite3_column_int64(count.get(), 0));
    if (rows < expectedRows)
        return damage("it holds " + std::to_string(rows) + " of the " + std::to_string(expectedRows) +
                      " values written");
    return {};
}

sqlite::Error PrefsDatabase::Write(std::span<const PrefWrite> writes) {
    sqlite3* db = db_.get();
    auto step = [db](sqlite3_stmt* stmt) -> sqlite::Error {
        sqlite::ResetOnExit reset(stmt);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return {};
        return sqlite::LastError(db, rc);
    };
    if (sqlite::Error e = step(begin_.get())) return e;
    sqlite::Error failure;
    for (const PrefWrite& w : writes) {
        sqlite3_bind_text(upsert_.get(), 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_.get(), 2, w.value);
        if ((failure = step(upsert_.get()))) break;
    }
    if (!failure) failure = step(commit_.get());
    // A failed statement or COMMIT may leave the transaction open (SQLite rolls some errors back
    // by itself); end it so that nothing of it survives and the next flush starts clean.
    if (failure && !sqlite3_get_autocommit(db)) step(rollback_.get());
    return failure;
}

}  // namespace engine
