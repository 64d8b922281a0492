/*
 * Surrounds a run's frame loop: one class loads the automation script and writes its dumps, the
 * other opens the saved data and decides after each frame whether to flush it. Failed dump writes
 * and damage found in the store do not stop the loop; they set flags that the Close methods turn
 * into exit code 3. RunDue has to come before Close, which leaves no output to write to.
 */
#include "platform/app/RunSession.h"

#include "platform/core/FileText.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/store/DataDir.h"

namespace engine {

ScriptSession::~ScriptSession() {
    // Covers a run that ends without Close. Close nulls out_, so the file is not closed twice, and
    // stdout is left open for the rest of the process.
    if (out_ && out_ != stdout) std::fclose(out_);
}

int ScriptSession::Open(const Options& o, const std::string* scriptText) {
    logPath_ = o.logPath;
    if (scriptText || !o.scriptPath.empty()) {
        std::vector<std::string> errors;
        std::string error;
        // Text passed in wins over the script path, which is then not read.
        if (scriptText) text_ = *scriptText;
        else if (!ReadFileText(o.scriptPath, kMaxDataFileBytes, text_, error)) errors.push_back(error);
        // Skipped after a failed read, so the read fault is logged alone.
        if (errors.empty()) script_.LoadText(text_, errors);
        for (const std::string& e : errors) LogError("automation", e);
        if (!errors.empty()) return 2;
        hasScript_ = true;
    }
    if (!o.outPath.empty()) {
        outName_ = o.outPath;
        out_ = std::fopen(o.outPath.c_str(), "w");
        if (!out_) {
            LogError("automation", "cannot write " + o.outPath);
            return 2;
        }
    }
    return 0;
}

bool ScriptSession::RunDue(World& world) {
    std::vector<std::string> dumps;
    bool goOn = script_.RunDue(world, dumps, capture_);
    for (const std::string& d : dumps)
        if (std::fprintf(out_, "%s\n", d.c_str()) < 0) outFailed_ = true;
    // Flushing after each batch keeps finished dumps from being lost in the stdio buffer if the
    // process dies later.
    if (!dumps.empty() && std::fflush(out_) != 0) outFailed_ = true;
    return goOn;
}

int ScriptSession::Close() {
    if (out_) {
        // ferror also reports a write that failed earlier, and fclose can fail on its own, so each
        // result counts.
        if (std::fflush(out_) != 0 || std::ferror(out_)) outFailed_ = true;
        if (out_ != stdout && std::fclose(out_) != 0) outFailed_ = true;
        out_ = nullptr;
    }
    int code = 0;
    if (outFailed_) {
        LogError("automation", "dumps could not be written to " + outName_);
        code = 3;
    }
    if (!logPath_.empty() && LogFileFailed()) {
        CloseLogFile();
        LogError("log", "log lines could not be written to " + logPath_);
        code = 3;
    }
    return code;
}

SaveData::SaveData(const Options& o) {
    if (StoreResult r = prefs_.Open(ResolveDataDir(o.dataDir)); !r.ok())
        LogWarning("store", "running without saved data: " + r.message);
}

void SaveData::AfterFrame(World& world) {
    bool now = false;
    if (world.sceneName() != lastScene_) {
        // Entering the first scene asks for no flush: "" to "Menu" leaves now false, while "Menu"
        // to "Level" sets it.
        now = !lastScene_.empty();
        lastScene_ = world.sceneName();
    }
    Services& services = Services::Of(world);
    // The credit of a purchase is written in the frame that hears of it: by the end of that
    // frame the store has taken the money.
    if (services.purchases().succeeded() != purchasesSeen_) {
        purchasesSeen_ = services.purchases().succeeded();
        now = true;
    }
    const bool background = services.app().state() == AppState::Background;
    if (background && !inBackground_) now = true;  // after game code has heard of it (a pause)
    inBackground_ = background;
    if (now) note(prefs_.Flush());
    else if (std::optional<StoreResult> r = prefs_.FlushIfDue(world.time.unscaledTime)) note(*r);
}

void SaveData::note(const StoreResult& r) {
    // The file was damaged under the running game: what it held is rewritten from memory, but
    // whatever else it held (another run's values) may be gone.
    if (r.status == StoreStatus::Recovered) damagedWhileRunning_ = true;
}

int SaveData::Close() {
    StoreResult r = prefs_.Flush();
    note(r);
    if (!r.ok()) {
        LogError("store", "progress could not be saved: " + r.message);
        return 3;
    }
    if (damagedWhileRunning_) {
        LogError("store", "the saved data was damaged while the game ran; progress may be lost");
        return 3;
    }
    return 0;
}

}  // namespace engine
