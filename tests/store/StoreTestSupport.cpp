/*
 * Gives the store's tests a throwaway folder, ways to make the system refuse writes, and a view of
 * the database that does not pass through the store. The fixtures change state on construction and
 * put it back on destruction; user ids, size limits and signal handling belong to the whole
 * process, so they must not outlive their scope. The SQL helpers all go through one function that
 * opens a short-lived connection and returns failures as text among the rows, so a failed query
 * shows up in the comparison a test makes.
 */
#include "StoreTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace storetest {
namespace {

constexpr uid_t kNobody = 65534;

// Errors go into ec rather than being thrown, because this runs in a destructor. The root comes
// first, since it must be readable to be listed, and each folder is opened up before the iterator
// steps into it.
void restoreWritable(const fs::path& root) {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
}

}  // namespace

ScratchDir::ScratchDir() {
    // mkdtemp overwrites the six X characters in this buffer with a unique ending, so the string
    // must be writable and is read back afterwards.
    std::string pattern = (fs::temp_directory_path() / "fb-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // mkdtemp creates the folder for its owner alone; without this a test that switched to another
    // user could not reach it.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

ScratchDir::~ScratchDir() {
    restoreWritable(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

AsUnprivilegedUser::AsUnprivilegedUser() {
    if (geteuid() != 0) return;
    // The group goes first, because once the user is no longer root the group change would be
    // refused. The destructor regains the user first for the same reason.
    if (setegid(kNobody) != 0 || seteuid(kNobody) != 0) throw std::runtime_error("cannot drop privileges");
    switched_ = true;
}

AsUnprivilegedUser::~AsUnprivilegedUser() {
    if (!switched_) return;
    if (seteuid(0) != 0 || setegid(0) != 0) std::abort();  // the rest of the run would be wrong
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // Set before the limit, so that a write past it fails with an error instead of the signal
    // ending the process.
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    rlimit limit = saved_;
    // Only the soft limit is lowered; the hard one stays, so the destructor can raise it again
    // without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
}

namespace {

std::vector<std::string> run(const fs::path& file, const std::string& sql, int flags) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        out.push_back(std::string("open failed: ") + sqlite3_errmsg(db));
        // A failed open usually still hands back a connection, which holds the message and has to
        // be closed.
        sqlite3_close(db);
        return out;
    }
    // A look leaves the file as the store left it: no checkpoint when this connection closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        out.push_back(std::string("prepare failed: ") + sqlite3_errmsg(db));
    } else {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Reading as a blob with its length keeps keys with embedded NUL bytes whole. An empty
            // value comes back as a null pointer, hence the check.
            const void* bytes = sqlite3_column_blob(stmt, 0);
            out.emplace_back(bytes ? static_cast<const char*>(bytes) : "",
                             static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        if (rc != SQLITE_DONE) out.push_back(std::string("step failed: ") + sqlite3_errmsg(db));
    }
    // The statement must be finalized before the close, which is refused while one is open; a null
    // statement is allowed.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

}  // namespace

std::vector<std::string> Query(const fs::path& file, const std::string& sql) {
    return run(file, sql, SQLITE_OPEN_READWRITE);
}

std::vector<std::string> QueryCreating(const fs::path& file, const std::string& sql) {
    return run(file, sql, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::string IntegrityCheck(const fs::path& file) {
    std::vector<std::string> rows = Query(file, "PRAGMA integrity_check");
    std::string joined;
    for (const std::string& row : rows) joined += (joined.empty() ? "" : "; ") + row;
    return joined;
}

std::map<std::string, long long> StoredRows(const fs::path& file) {
    std::map<std::string, long long> rows;
    // Both queries sort by key, so entry i of one list belongs to entry i of the other.
    std::vector<std::string> keys = Query(file, "SELECT key FROM prefs ORDER BY key");
    std::vector<std::string> values = Query(file, "SELECT value FROM prefs ORDER BY key");
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) rows[keys[i]] = std::atoll(values[i].c_str());
    return rows;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // Truncates and rewrites the existing file in place, so a store that has it open sees the new
    // bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace storetest
