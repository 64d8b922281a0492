#pragma once
// Controller rumble: the contract between the Input service and whatever can shake a controller.
// The window's backend drives every open game controller's two motors; headless runs and tests
// keep the recorder, which only remembers what it was asked to do, so a test can see that a
// blow would have been felt.

namespace engine {

struct RumbleRequest {
    float lowFrequency = 0;   // 0..1, the heavy motor
    float highFrequency = 0;  // 0..1, the light motor
    float seconds = 0;        // how long the motors run; a new request replaces a running one
};

class RumbleBackend {
public:
    virtual ~RumbleBackend() = default;
    // Starts the motors of every connected controller. Returns false when none can rumble.
    virtual bool Rumble(const RumbleRequest& request) = 0;
};

// Keeps the last request and a count; rumbles nothing.
class RecordingRumble : public RumbleBackend {
public:
    bool Rumble(const RumbleRequest& request) override {
        last = request;
        ++count;
        return true;
    }
    RumbleRequest last;
    int count = 0;
};

}  // namespace engine
