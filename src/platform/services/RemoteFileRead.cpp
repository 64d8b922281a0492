#include "platform/services/RemoteFileRead.h"

#include <fstream>

#include "platform/core/CacheFile.h"

namespace engine {

RemoteReply ReadRemoteFile(const RemoteFetch& f) {
    RemoteReply r;
    const std::string file = f.endpoint.substr(std::string_view("file://").size());
    // A pipe or a device there would hold the reader, and the quit that waits for it, for ever.
    if (!IsRegularCacheFile(file)) {
        r.error = "cannot read " + file + " (not a regular file)";
        return r;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        r.error = "cannot read " + file;
        return r;
    }
    std::string body(f.maxBytes + 1, '\0');
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    body.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        r.error = "cannot read " + file;
        return r;
    }
    r.answered = true;
    if (body.size() > f.maxBytes) {
        r.oversized = true;
        return r;
    }
    r.body = std::move(body);
    r.selectPath = f.path;
    return r;
}

}  // namespace engine
