#pragma once
// RAII ownership of SQLite handles, and the mapping of SQLite's result codes onto the store's
// statuses. Private to the store: nothing outside this folder sees an SQLite header.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/store/StoreResult.h"

namespace engine::sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a statement (and clears its bindings) when it goes out of scope, so an early return
// never leaves a statement holding a read lock.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// A failed SQLite call: its extended result code and a readable text.
struct Error {
    int code = SQLITE_OK;
    std::string text;
    explicit operator bool() const { return code != SQLITE_OK; }
};

// Opens `target` (a path, or a file: URI when flags hold SQLITE_OPEN_URI). On failure the
// handle is closed and the error returned.
Error Open(const std::string& target, int flags, Db& out);
Error Prepare(sqlite3* db, std::string_view sql, Stmt& out);
// Runs statements that return no rows the caller needs.
Error Exec(sqlite3* db, const char* sql);
// The error of the last failed call on `db`, worded for a log line.
Error LastError(sqlite3* db, int code);

// The file does not hold a sound database (not one at all, or damaged inside).
bool IsDamage(int code);
StoreStatus StatusOf(int code);

// `path` as a file: URI with the given query (e.g. "immutable=1").
std::string FileUri(const std::string& path, std::string_view query);

}  // namespace engine::sqlite
