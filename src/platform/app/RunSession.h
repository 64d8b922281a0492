#pragma once
// What the headless and the windowed runner share around the frame loop: the automation script
// with the file its dumps go to, and the saved data with its flush moments.

#include <cstdio>
#include <string>

#include "platform/app/Automation.h"
#include "platform/app/Options.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace engine {

class World;

// The --script and --out options.
class ScriptSession {
public:
    ScriptSession() = default;
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Loads the script (the text given, else --script) and opens the output; faults are logged.
    // Returns 0, or the exit code of the fault (2).
    int Open(const Options& options, const std::string* scriptText = nullptr);
    // The script's text as loaded (a session recording keeps it); empty without a script.
    const std::string& text() const { return text_; }
    bool hasScript() const { return hasScript_; }
    // Whether every line has run (and no finger is held).
    bool finished() const { return script_.finished(); }
    // Runs the lines due now and writes their dumps. False once the script has quit.
    bool RunDue(World& world);
    // Completes the dumps' file (and the log file); returns 0, or 3 when some output could not
    // be written (logged).
    int Close();

private:
    ScriptRunner script_;
    std::string text_;
    LogCapture capture_;  // log lines since the last dump
    std::FILE* out_ = stdout;
    std::string outName_ = "standard output";
    std::string logPath_;  // --log, empty without
    bool outFailed_ = false;
    bool hasScript_ = false;
};

// The preference store of a run: opened from --data-dir, flushed when the scene changes, every
// few seconds, and at the end; and at once after a frame in which a purchase went through (the
// player has paid: what it bought must not wait for the next interval) or the app went to the
// background (where the system may end it without a word).
class SaveData {
public:
    // A store that cannot be opened is logged; the run goes on with values in memory.
    explicit SaveData(const Options& options);
    Prefs& prefs() { return prefs_; }
    // After each frame.
    void AfterFrame(World& world);
    // The last flush; returns 0, or 3 when progress could not be saved or the file was found
    // damaged during the run (logged).
    int Close();

private:
    void note(const StoreResult& result);

    Prefs prefs_;
    std::string lastScene_;
    int purchasesSeen_ = 0;
    bool inBackground_ = false;
    bool damagedWhileRunning_ = false;
};

}  // namespace engine
