/*
 * Turns the command line into an Options value, or into an error text when something is wrong.
 * ParseOptions walks the arguments once, fetching a flag's value through a small helper and
 * checking numbers with strict parsers that accept nothing but a complete number in range. The
 * first fault ends the parse and discards the options read so far. Limits that involve two options
 * are checked after the loop, when both values are final.
 */
#include "platform/app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Limits of a run's length: beyond them frame counts and clocks lose their meaning.
constexpr double kMaxSeconds = 1e6;
// Also keeps the division of seconds by dt well away from zero.
constexpr double kMinDt = 1e-4;
// Small enough for the int in Options::frames. It bounds --seconds too: 1000000 seconds at 1/60
// make 60 million frames and pass, while at 0.001 they make a billion and are refused.
constexpr double kMaxFrames = 1e8;

// Succeeds only if strtod used the whole string: "12abc" stops at 'a' and fails, as do an empty
// string, a value out of range, "inf" and "nan". out is written even on failure.
bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && !*end && errno == 0 && std::isfinite(out);
}

// "1/60" is accepted for frame times.
bool parseDouble(const std::string& s, double& out) {
    size_t slash = s.find('/');
    if (slash == std::string::npos) return parseNumber(s, out);
    double a = 0, b = 0;
    // "1/60" splits into 1 and 60 and gives 0.01666...; "1/0", "1/" and "1/2/3" are refused, the
    // last because "2/3" is not a plain number.
    if (!parseNumber(s.substr(0, slash), a) || !parseNumber(s.substr(slash + 1), b) || b == 0) return false;
    // Two finite numbers can still overflow when divided, so the result is checked again.
    out = a / b;
    return std::isfinite(out);
}

// Decimal only, with both bounds included. errno has to be cleared first, as strtoll sets it on
// overflow but never resets it.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && !*end && errno == 0 && out >= lo && out <= hi;
}

}  // namespace

const char* UsageText() {
    return "usage: freezebrawl [options]\n"
           "  (no options)            play the game in a window (needs an X11 or Wayland desktop;\n"
           "                          SDL_VIDEODRIVER=offscreen gives an invisible one, for screenshots)\n"
           "  --window WxH            window size (default 1280x720)\n"
           "  --fullscreen            start in fullscreen (F11 toggles)\n"
           "  --scene NAME            start in this scene instead of the first one\n"
           "  --headless              run without window, sound or GPU, with a fixed frame time\n"
           "  --frames N | --seconds S  how long a headless run lasts (default: until the script quits;\n"
           "                             600 frames without a script)\n"
           "  --dt SECONDS            headless frame time, e.g. 1/60 (default)\n"
           "  --seed N                seed of the random generator (default 1)\n"
           "  --script FILE           automation script (JSON lines, see docs/automation.md)\n"
           "  --out FILE              where dumps go (default: standard output)\n"
           "  --replay FILE           play a session recording or bug report (see docs/replay.md), in a\n"
           "                          window or with --headless; dumps as its script wrote them, to --out\n"
           "  --data-dir DIR          where the save data lives (default: the per-user data folder)\n"
           "  --assets DIR            the assets folder\n"
           "  --log FILE              also write log lines to FILE\n"
           "  --quiet                 no log lines on standard error\n"
           "  --timings               print the time to the first frame and the sounds rendered (start-up benchmark)\n"
           "  --check-assets          load every asset (scenes, templates, sounds, animations, ...) and report faults\n"
           "  --play-sound NAME       render a sound to NAME.wav and play it (\"list\" lists them)\n";
}

// Expects the arguments without the program's name, which would be refused as an unknown option. A
// repeated flag overwrites its earlier value, and --help does not stop the parse, so a fault after
// it is still reported.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    auto need = [&](size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        // Moves the caller's index onto the value, so the loop does not read it as a flag.
        // Whatever follows is taken, even text that starts with dashes.
        return &args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the flag when need moves i, so error texts name the flag and not its
        // value.
        const std::string& a = args[i];
        const std::string* v = nullptr;
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--check-assets") o.checkAssets = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--timings") o.timings = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--play-sound") { if (!(v = need(i, a))) return std::nullopt; o.playSound = *v; }
        else if (a == "--scene") { if (!(v = need(i, a))) return std::nullopt; o.scene = *v; }
        else if (a == "--data-dir") { if (!(v = need(i, a))) return std::nullopt; o.dataDir = *v; }
        else if (a == "--replay") { if (!(v = need(i, a))) return std::nullopt; o.replayPath = *v; }
        else if (a == "--script") { if (!(v = need(i, a))) return std::nullopt; o.scriptPath = *v; }
        else if (a == "--out") { if (!(v = need(i, a))) return std::nullopt; o.outPath = *v; }
        else if (a == "--log") { if (!(v = need(i, a))) return std::nullopt; o.logPath = *v; }
        else if (a == "--assets") { if (!(v = need(i, a))) return std::nullopt; o.assetsDir = *v; }
        else if (a == "--frames") {
            if (!(v = need(i, a))) return std::nullopt;
            // The comma sets the error text first and then returns nullopt; the other range checks
            // use the same form.
            if (!parseInt(*v, 0, static_cast<long long>(kMaxFrames), n)) return error = "--frames takes a whole number", std::nullopt;
            o.frames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!(v = need(i, a))) return std::nullopt;
            if (!parseDouble(*v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds)
                return error = "--seconds takes a number from 0 to 1000000", std::nullopt;
        } else if (a == "--dt") {
            if (!(v = need(i, a))) return std::nullopt;
            if (!parseDouble(*v, o.dt) || o.dt < kMinDt || o.dt > 1)
                return error = "--dt takes a frame time from 0.0001 to 1", std::nullopt;
        } else if (a == "--seed") {
            if (!(v = need(i, a))) return std::nullopt;
            // The upper bound is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!parseInt(*v, 0, 4294967295ll, n)) return error = "--seed takes a whole number", std::nullopt;
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--window") {
            if (!(v = need(i, a))) return std::nullopt;
            // "1280x720" splits at index 4 into 1280 and 720. Only the first x counts, so
            // "1280x720x2" fails on "720x2".
            size_t x = v->find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v->substr(0, x), 160, 16384, w) ||
                !parseInt(v->substr(x + 1), 120, 16384, h))
                return error = "--window takes WIDTHxHEIGHT, e.g. 1280x720", std::nullopt;
            // Set only after both halves have passed, and the limits keep them well inside an int.
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // The frame count a run of --seconds makes must fit the frame counter, whatever the order.
    if (o.seconds >= 0 && o.seconds / o.dt > kMaxFrames)
        return error = "--seconds and --dt make more than 100000000 frames", std::nullopt;
    return o;
}

}  // namespace engine
