#pragma once
// Fixtures shared by the store's tests: scratch folders, raw looks at the database file, and
// ways to make the file system refuse us (permissions, file size limits).

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed (permissions restored first)
// when the fixture ends. Searchable by every user, so a test may drop its privileges.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path file() const { return path_ / "prefs.db"; }

private:
    fs::path path_;
};

// Permissions only bind an unprivileged user. When the tests run as root, this switches the
// effective user and group to "nobody" for its lifetime; otherwise it does nothing.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool switched_ = false;
};

// Caps the size of any file this process writes (as a full device would refuse a write),
// ignoring the SIGXFSZ that passing it raises; both restored on destruction.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    struct sigaction savedAction_{};
};

// Runs `sql` on an existing file with a connection of its own; the first column of each row, as
// text (or a line saying what failed).
std::vector<std::string> Query(const fs::path& file, const std::string& sql);
// As Query, creating the file when absent.
std::vector<std::string> QueryCreating(const fs::path& file, const std::string& sql);
// "ok" for a sound database file.
std::string IntegrityCheck(const fs::path& file);
// Every (key, value) row of the store's table, read without the store.
std::map<std::string, long long> StoredRows(const fs::path& file);

std::string ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, const std::string& bytes);

}  // namespace storetest
