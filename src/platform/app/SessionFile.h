#pragma once
// The file a windowed session is recorded into and replayed from: everything the game received
// from outside, in the order it arrived, and nothing else (no personal data beyond the game's
// own saved values).
//
// Layout: the 8-byte magic, then records. Each record is a tag byte, a varint payload length and
// the payload, so a reader skips tags it does not know. The first record is the header. Numbers
// are little-endian; floats keep their exact bits, so a replay steps with the very same times.
//
//   header       build, seed, first scene, screen, backend names, saved values, script text
//   frame        one World::Step: its frame time and the wall clock
//   pointer/key/axis/release-all   input handed to the Input service before the next frame
//   screen       the drawable changed size
//   app state    the app went to the background or came back
//   remote       the answer of a remote read, as the transport gave it
//   url          whether the system opened an address
//   report       a bug report saved on the player's demand, and where
//   end          the session closed normally (missing: it crashed or was killed), and whether
//                its script's last due lines ran after the last frame
//   full         the recording reached its size cap; nothing after it was recorded

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/RemoteBackend.h"

namespace engine {

inline constexpr char kSessionMagic[8] = {'F', 'B', 'R', 'E', 'C', 'v', '0', '1'};
// A reader never takes more than this; a recording is capped far below it.
inline constexpr size_t kMaxSessionFileBytes = 32u << 20;

struct SessionScreen {
    int width = 0, height = 0;
    float dpi = 0;
    bool fullscreen = false;
};

struct SessionHeader {
    std::string build;
    uint32_t seed = 1;
    std::string scene;
    SessionScreen screen;
    std::string appBackend, remoteBackend, purchaseBackend;
    std::vector<std::pair<std::string, int>> prefs;  // the saved values when the session began
    std::string script;                              // the automation script's text, if one ran
    uint64_t assets = 0;                             // fingerprint of the assets folder
};

enum class SessionOpType : uint8_t {
    Header = 'H',
    Frame = 'F',
    Pointer = 'P',
    Key = 'K',
    Axis = 'A',
    ReleaseAll = 'R',
    Screen = 'S',
    AppState = 'T',
    Remote = 'Q',
    Url = 'U',
    Report = 'B',
    End = 'E',
    Full = 'X',
};

// One record after the header; only the fields of its type are meaningful.
struct SessionOp {
    SessionOpType type = SessionOpType::End;
    float dt = 0;          // Frame
    double realtime = 0;   // Frame
    int finger = 0;        // Pointer
    uint8_t phase = 0;     // Pointer: TouchPhase
    float x = 0, y = 0;    // Pointer
    int key = 0;           // Key: KeyCode
    bool flag = false;     // Key: down; AppState: background; Url: opened; End: the script quit
    std::string text;      // Axis: name; Remote: path; Report: where it went (empty: nowhere)
    float value = 0;       // Axis
    SessionScreen screen;  // Screen
    RemoteReply reply;     // Remote
};

struct Session {
    SessionHeader header;
    std::vector<SessionOp> ops;
    bool ended = false;  // an End record closes it
    // The session ended at its script's quit: that frame's due lines ran, and no step after.
    bool scriptQuit = false;
    bool full = false;   // it stopped at the size cap
    bool damaged = false;  // a damaged record ended it early (the reason is in the error text)
};

// Appends records to a byte buffer (the recorder writes the buffer to its file).
class SessionWriter {
public:
    void Magic();
    void Header(const SessionHeader& h);
    void Op(const SessionOp& op);
    std::string& bytes() { return bytes_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::string payload_;
};

// Parses a whole recording. False, with the reason in `error`, when it is not one (its magic or
// header is wrong). A recording cut short or damaged later (a crash during a write) keeps every
// whole record before the fault; `damaged` and `error` then say where it was.
bool ReadSession(std::string_view bytes, Session& out, std::string& error);

}  // namespace engine
