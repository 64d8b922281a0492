// Answers of the remote key-value database: every check a real answer goes through (status,
// size, JSON) and the record walked as game code reads it. The input's first line is the path
// asked for (a file: endpoint selects that child of the whole database); a first line starting
// with '!' makes the answer come with the HTTP status its next byte picks. The rest is the body.

#include "FuzzSupport.h"

#include <functional>
#include <string_view>

#include "platform/services/RemoteRecords.h"

using namespace engine;

namespace {

void walk(const RemoteRecord& r, int depth) {
    r.exists();
    r.IsText();
    r.Text("fallback");
    r.Number();
    r.Bool();
    if (depth > 8 || !r.HasChildren()) return;
    for (const std::string& key : r.Keys()) walk(r.Child(key), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t eol = text.find('\n');
    std::string_view path = eol == std::string_view::npos ? std::string_view() : text.substr(0, eol);
    RemoteReply reply;
    reply.answered = true;
    static const long kStatuses[] = {0, 199, 204, 299, 300, 301, 404, 500};
    reply.status = 200;
    if (path.size() >= 2 && path[0] == '!') reply.status = kStatuses[static_cast<unsigned char>(path[1]) % 8];
    reply.body = std::string(eol == std::string_view::npos ? text : text.substr(eol + 1));
    if (RemoteRecords::ValidPath(path)) reply.selectPath = std::string(path);
    RemoteResult r = RemoteRecords::Interpret(reply, RemoteRecords::kMaxBodyBytes);
    if (r.ok) {
        walk(r.record, 0);
        r.record.At(path);
        r.record.Dump();
    }
    return 0;
}
