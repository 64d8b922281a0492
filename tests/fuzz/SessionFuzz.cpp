// Session recordings (--replay, bug reports from other machines): parsed, and when they parse,
// the first frames replayed headless into the Sample scene, so every record meets the world.

#include "FuzzSupport.h"

#include <string>

#include "platform/app/Options.h"
#include "platform/app/Runner.h"
#include "platform/app/SessionFile.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    Session session;
    std::string error;
    if (!ReadSession(std::string_view(reinterpret_cast<const char*>(data), size), session, error)) return 0;
    // Replays of a few frames only: what matters is that any record is taken safely.
    int frames = 0;
    for (const SessionOp& op : session.ops) frames += op.type == SessionOpType::Frame;
    if (frames > 120 || session.header.scene.size() > 64) return 0;
    Options o;
    o.headless = true;
    o.quiet = true;
    o.replayPath = fuzz::WriteScratch("session.fbrec", data, size);
    o.dataDir = fuzz::ScratchDir() + "/data";
    o.outPath = fuzz::ScratchDir() + "/dumps.jsonl";
    RunReplay(o);
    return 0;
}
