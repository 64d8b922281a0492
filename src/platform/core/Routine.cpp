/*
 * Decides when a suspended routine may go on, and resumes it. Tick checks the stored wait against
 * the clock through waitIsOver; while a nested routine runs, it ticks the child instead, and the
 * parent goes on in the same call that finishes the child.
 */
#include "platform/core/Routine.h"

namespace engine {
namespace {

bool waitIsOver(const Routine::promise_type& p, bool afterFixedStep) {
    const RoutineClock& c = *p.clock;
    const RoutineWait& w = p.wait;
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None:
            return !afterFixedStep;
        case K::NextFrame:
            // A wait begun in frame 10 can end in frame 11 at the earliest.
            return !afterFixedStep && c.time->frameCount > w.frame;
        case K::Seconds:
            return !afterFixedStep && c.time->frameCount > w.frame && c.time->time >= w.until;
        case K::Realtime:
            return !afterFixedStep && c.time->frameCount > w.frame && c.time->realtimeSinceStartup >= w.until;
        case K::FixedStep:
            return afterFixedStep && c.fixedSteps > w.fixedStep;
        case K::Until:
            return !afterFixedStep && c.time->frameCount > w.frame && w.predicate && w.predicate();
        case K::Child:
            return false;
    }
    return false;
}

}  // namespace

bool Routine::Tick(Handle h, bool afterFixedStep) {
    if (h.done()) return true;
    auto& p = h.promise();
    if (p.wait.kind == RoutineWait::Kind::Child) {
        if (!Tick(p.child, afterFixedStep)) return false;
        p.child.destroy();
        p.child = {};
    } else if (!waitIsOver(p, afterFixedStep)) {
        return false;
    }
    // Cleared before resuming, because the body stores its next wait during resume() and clearing
    // later would wipe it.
    p.wait = {};
    h.resume();
    return h.done();
}

}  // namespace engine
