/*
 * Wraps SQLite's C calls so that failures come back as an Error value and a handle reaches the
 * caller's owning pointer only on success. Open, Prepare and Exec pass a failed code to LastError,
 * which picks the most precise code and text at hand. IsDamage and StatusOf then sort such a code
 * by its low byte, so they accept primary and extended codes alike. FileUri builds the text that
 * Open takes when its flags allow URIs.
 */
#include "platform/store/Sqlite.h"

#include <cstdio>

namespace engine::sqlite {

Error LastError(sqlite3* db, int code) {
    // The connection's code and message are the more precise ones when they belong to this
    // failure; otherwise SQLite's generic text for the code.
    int extended = code;
    const char* text = sqlite3_errstr(code);
    // An extended code keeps its primary code in the low byte: 266 & 0xff is 10, SQLITE_IOERR. If
    // the connection holds some other error, its message would describe the wrong failure.
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (code & 0xff)) {
        extended = sqlite3_extended_errcode(db);
        text = sqlite3_errmsg(db);
    }
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, " (code %d)", extended);
    // The text is copied because SQLite owns the message buffer and may overwrite it on the next
    // call.
    return Error{extended, std::string(text ? text : "unknown error") + suffix};
}

Error Open(const std::string& target, int flags, Db& out) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
    Db db(raw);  // SQLite hands back a handle even when the open fails; it must be closed
    // The Error is built before `db` closes the handle on return; `out` keeps its old value.
    if (rc != SQLITE_OK) return LastError(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    out = std::move(db);
    return {};
}

Error Prepare(sqlite3* db, std::string_view sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed, so `sql` needs no terminating null. Only the first statement is
    // compiled, and empty SQL succeeds with a null statement.
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                                nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) return LastError(db, rc);
    out = std::move(stmt);
    return {};
}

Error Exec(sqlite3* db, const char* sql) {
    // Execution stops at the first failing statement; outside a transaction, earlier ones stay in
    // effect.
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return LastError(db, rc);
    return {};
}

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

StoreStatus StatusOf(int code) {
    switch (code & 0xff) {
        case SQLITE_OK: return StoreStatus::Ok;
        case SQLITE_FULL: return StoreStatus::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM: return StoreStatus::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreStatus::Busy;
        case SQLITE_IOERR: return StoreStatus::IoError;
        // Damage codes land here too, so a caller that treats damage differently has to ask
        // IsDamage first.
        default: return StoreStatus::Unavailable;
    }
}

std::string FileUri(const std::string& path, std::string_view query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned, so that bytes above 127 index `hex` within 0 to 15. A space (0x20) becomes %20,
    // and a '?' in the path becomes %3F instead of starting the query.
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    if (!query.empty()) uri.append("?").append(query);
    return uri;
}

}  // namespace engine::sqlite
