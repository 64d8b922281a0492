#pragma once
// The preference store's SQLite file: one table of (key, value) rows. Private to the store.
//
// A file that is not a sound database (garbage, truncated, failing its integrity check, or a
// table that is not ours) is reported as damage, with a code for which sqlite::IsDamage holds;
// the caller sets it aside with SetAside() and opens a fresh one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Sqlite.h"

namespace engine {

struct PrefRow {
    std::string key;
    int value = 0;
};

struct PrefWrite {
    std::string_view key;
    int value = 0;
};

// What can be told of a store file before SQLite touches it (SQLite may rewrite or delete the
// companions of a file it does not recognise, losing what a person looking into it would need).
struct PrefsFileState {
    bool absent = false;   // known not to exist
    bool unknown = false;  // cannot even be looked at (e.g. an unreadable folder)
    std::string damage;    // why it is certainly not a database; empty when it may be one
};

class PrefsDatabase {
public:
    static PrefsFileState Inspect(const std::filesystem::path& file);

    // Opens `file` for reading and writing in WAL mode with synchronous=NORMAL, checks its
    // integrity and reads every row into `rows`. An absent file is created whole or not at all.
    // `maxBytes` > 0 caps the file's size: writes past it fail as a full disk would.
    static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& file, std::int64_t maxBytes,
                                               std::vector<PrefRow>& rows, sqlite::Error& error);

    // Reads the rows of an existing file without writing, creating or locking anything, for a
    // file that cannot be opened for writing (read-only folder or file).
    static sqlite::Error ReadOnly(const std::filesystem::path& file, std::vector<PrefRow>& rows);

    // Moves `file` and its WAL and shared-memory companions to "<file>.damaged-<n>", n the first
    // free number, and returns the new name of the file. A WAL left behind would be replayed
    // onto the fresh database, so a companion that can be neither moved nor removed fails it.
    static sqlite::Error SetAside(const std::filesystem::path& file, std::filesystem::path& movedTo);

    // False once the file at the opened path is not the one this connection writes (deleted or
    // replaced while open): SQLite would go on writing into the unlinked file.
    bool StillAtPath() const;

    // For a file no longer at its path: empties this connection's WAL into it, so that a file
    // opened at the path later does not take that log for its own and replay it.
    sqlite::Error EmptyLog();

    // Writes every row in one transaction; on failure nothing is written.
    sqlite::Error Write(std::span<const PrefWrite> writes);

    // Reads the file back through a connection of its own (this one's cache could hide what
    // happened to the file underneath) and checks that it holds at least `expectedRows` of our
    // rows. Damage (emptied, cut short, overwritten, rows gone) is returned as such; a check
    // that cannot run for other reasons (another process busy) passes.
    sqlite::Error Verify(std::size_t expectedRows) const;

private:
    PrefsDatabase() = default;

    // Declared first so that it is closed after the statements are finalized.
    sqlite::Db db_;
    sqlite::Stmt begin_, upsert_, commit_, rollback_;
    std::filesystem::path file_;
    std::uint64_t device_ = 0, inode_ = 0;
};

}  // namespace engine
