/*
 * Replaces files whole through a temporary file and a rename, and adds disk-space care for caches.
 * WriteCacheFile notes the destination folder in a process-wide set, then asks DiskNearlyFull,
 * then writes; if the write fails for want of space, makeRoom walks that set and deletes old
 * files. One mutex guards both the set and the free-space probe. Low-level failures travel in
 * errno, so each step that could overwrite it saves it first.
 */
#include "platform/core/CacheFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
std::set<fs::path>& cacheFolders() {
    static std::set<fs::path> s;
    return s;
}
std::function<uint64_t(const fs::path&)>& probe() {
    static std::function<uint64_t(const fs::path&)> p;
    return p;
}

// A quota or a file size limit can stop a write while the disk still has free blocks, so both
// count as lack of space.
bool forWantOfSpace(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Writes everything or fails with errno set.
bool writeAll(int fd, std::span<const std::byte> bytes) {
    const std::byte* p = bytes.data();
    size_t left = bytes.size();
    // write may take less than asked: of 10 bytes it may accept 6, and the next pass offers the
    // remaining 4.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so one is supplied here; the caller then treats it as a
            // full disk.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Whole-file write; errno tells why it failed.
bool writeWhole(const fs::path& path, std::initializer_list<std::span<const std::byte>> pieces) {
    std::error_code ec;
    // The result is ignored because a folder that could not be made shows up as a failed open
    // below.
    fs::create_directories(path.parent_path(), ec);
    // Unique per process and thread: two writers of one file never share a temporary one.
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = true;
    // After the first failure the remaining pieces are skipped, so errno still belongs to the
    // write that failed.
    for (std::span<const std::byte> p : pieces) ok = ok && writeAll(fd, p);
    int error = errno;
    // Closing can report a write error that was delayed until now; an earlier error takes
    // precedence.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        // Removing the temporary file may change errno, so the saved cause is put back for the
        // caller.
        errno = error;
    }
    return ok;
}

// Removes the older half of every cache folder's files (by modification time): a cache is made
// again as it is used, the save is not.
void makeRoom() {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    {
        std::lock_guard lock(cacheMutex());
        for (const fs::path& dir : cacheFolders())
            for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec)) files.emplace_back(it->last_write_time(ec), it->path());
    }
    std::sort(files.begin(), files.end());
    // The files of all folders are sorted as one list, so a folder holding only old files can lose
    // them all. The half rounds up: 5 files lose 3, and a single file is removed.
    const size_t remove = (files.size() + 1) / 2;
    for (size_t i = 0; i < remove; ++i) fs::remove(files[i].second, ec);
    if (remove > 0)
        LogWarningf("cache", "the disk is full: %zu of the oldest cache files were removed to leave room to the save",
                    remove);
}

}  // namespace

bool WriteFileWhole(const fs::path& path, std::initializer_list<std::span<const std::byte>> pieces,
                    const char* category, const char* what) {
    if (writeWhole(path, pieces)) return true;
    LogWarningf(category, "cannot write %s %s", what, path.string().c_str());
    return false;
}

bool WriteCacheFile(const fs::path& path, std::initializer_list<std::span<const std::byte>> pieces,
                    const char* category, const char* what) {
    {
        // Noted before the space check, so makeRoom knows the folder even if this write is
        // skipped. The lock must end with this block, because DiskNearlyFull takes the same mutex.
        std::lock_guard lock(cacheMutex());
        cacheFolders().insert(path.parent_path());
    }
    if (DiskNearlyFull(path.parent_path())) return false;  // quietly: the cache is only a shortcut
    if (writeWhole(path, pieces)) return true;
    // Copied before logging, which may change errno.
    const int error = errno;
    LogWarningf(category, "cannot write %s %s", what, path.string().c_str());
    if (forWantOfSpace(error)) makeRoom();
    return false;
}

void SetFreeSpaceProbe(std::function<uint64_t(const fs::path&)> p) {
    std::lock_guard lock(cacheMutex());
    probe() = std::move(p);
}

bool DiskNearlyFull(const fs::path& dir) {
    // Climbs until something exists: for /a/b/c with only /a present it stops at /a. The root,
    // being its own parent, also ends the climb.
    fs::path p = dir;
    std::error_code ec;
    while (!p.empty() && !fs::exists(p, ec) && p.has_parent_path() && p.parent_path() != p) p = p.parent_path();
    {
        std::lock_guard lock(cacheMutex());
        // The probe runs with the mutex held, so it must not call back into functions that lock
        // it, such as WriteCacheFile.
        if (probe()) return probe()(p) < kMinFreeBytes;
    }
    struct statvfs s{};
    if (::statvfs(p.c_str(), &s) != 0) return false;
    // Widened before multiplying so the product cannot overflow a 32-bit type. With 4096-byte
    // blocks, 16384 available blocks are exactly 64 MiB, which does not count as nearly full.
    return static_cast<uint64_t>(s.f_bavail) * s.f_frsize < kMinFreeBytes;
}

bool IsRegularCacheFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st{};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool ReadCacheFile(const fs::path& path, size_t maxBytes, std::string& out, bool* missing) {
    out.clear();
    if (missing) *missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        return false;
    }
    struct stat st{};
    // Checked on the open descriptor, so the type and size belong to the very file that is read,
    // even if another one is renamed over the path meanwhile. An oversized file is refused before
    // any memory is set aside.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes;
    if (ok) {
        // Never more than the cap, even when the file grows while it is read.
        out.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (ok && got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // End of file before the expected size means the file shrank, which counts as a
            // failure and not as a shorter result.
            if (n <= 0) ok = false;
            else got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
