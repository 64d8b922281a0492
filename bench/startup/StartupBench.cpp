// Start-up and memory of the whole game, measured from outside as a player would see them.
//
//   bench_startup [--runs N] [--play-seconds P] [--rss-seconds S] [--game PATH] [--bare PATH]
//                 [--scene NAME]
//
// 1. Launch to first frame: the time from starting the process to its "first frame" line on
//    standard error, for the game in a window (offscreen) on a warm data folder (what every
//    launch but the first sees) and on a fresh one (a first launch: nothing cached yet), the
//    game headless, and a bare SDL2 + GL program that opens the same window and swaps once.
//    Runs are interleaved; the result is the ratio of the medians (game / bare window).
// 2. Sounds: two runs of P seconds (3) on one fresh data folder; the second should render
//    none (they come from the sound cache).
// 3. Peak memory (maximum resident set) of S seconds of Stage play, windowed and headless, on
//    a cold (fresh) and a warm data folder.
//
// Needs SDL_VIDEODRIVER=offscreen or a display; audio goes to OpenAL's silent device.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Outcome {
    bool ok = false;
    double firstFrameMs = -1;  // launch to the "first frame" line
    long peakKb = 0;
    long rendered = -1, fromCache = -1;
    std::string errors;
};

// Runs argv, reading its standard error line by line; times the "first frame" line.
Outcome Run(const std::vector<std::string>& args) {
    Outcome out;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto started = Clock::now();
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        out.errors = "cannot start " + args[0];
        return out;
    }
    std::string pending;
    char buf[4096];
    for (;;) {
        ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        const auto now = Clock::now();
        pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            if (out.firstFrameMs < 0 && line.find("first frame after") != std::string::npos)
                out.firstFrameMs = std::chrono::duration<double, std::milli>(now - started).count();
            long r = 0, c = 0;
            if (std::sscanf(line.c_str(), "audio: %ld sounds rendered, %ld found", &r, &c) == 2) {
                out.rendered = r;
                out.fromCache = c;
            }
            if (line.find("error") != std::string::npos || line.find("fault") != std::string::npos)
                out.errors += line + "\n";
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.peakKb = usage.ru_maxrss;
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && out.firstFrameMs >= 0;
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string Beside(const char* argv0, const std::string& relative) {
    return (fs::absolute(argv0).parent_path() / relative).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    double rssSeconds = 10;
    std::string playSeconds = "3";
    std::string game = Beside(argv[0], "../../freezebrawl");
    std::string bare = Beside(argv[0], "bench_bare_window");
    std::string scene = "Stage";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--runs") runs = std::max(1, std::atoi(v.c_str()));
        else if (k == "--rss-seconds") rssSeconds = std::atof(v.c_str());
        else if (k == "--play-seconds") playSeconds = v;
        else if (k == "--game") game = v;
        else if (k == "--bare") bare = v;
        else if (k == "--scene") scene = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", k.c_str());
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);

    char tmpl[] = "/tmp/fb-startup-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const fs::path work = tmpl;
    int failures = 0;
    auto check = [&failures](const Outcome& o, const char* what) {
        if (!o.ok) {
            ++failures;
            std::fprintf(stderr, "%s failed\n%s", what, o.errors.c_str());
        }
        return o;
    };
    auto gameArgs = [&](bool headless, const fs::path& data, const std::string& length) {
        std::vector<std::string> a = {game, "--timings", "--scene", scene, "--data-dir", data.string()};
        if (headless) a.push_back("--headless");
        if (length.empty()) a.insert(a.end(), {"--frames", "1"});
        else a.insert(a.end(), {"--seconds", length});
        return a;
    };

    // 1. Launch to first frame (warm data folder: what every launch but the first sees).
    const fs::path warm = work / "warm";
    check(Run(gameArgs(false, warm, playSeconds)), "warming the sound cache");
    std::vector<double> bareMs, windowMs, coldMs, headlessMs;
    for (int i = 0; i < runs; ++i) {
        bareMs.push_back(check(Run({bare}), "bare window").firstFrameMs);
        windowMs.push_back(check(Run(gameArgs(false, warm, "")), "windowed").firstFrameMs);
        const fs::path cold = work / ("cold-" + std::to_string(i));
        coldMs.push_back(check(Run(gameArgs(false, cold, "")), "windowed, first launch").firstFrameMs);
        headlessMs.push_back(check(Run(gameArgs(true, warm, "")), "headless").firstFrameMs);
    }
    const double b = Median(bareMs), w = Median(windowMs), c = Median(coldMs), h = Median(headlessMs);
    std::printf("launch to first frame, median of %d (ms)\n", runs);
    std::printf("  bare SDL2+GL window           %8.1f\n", b);
    std::printf("  game, windowed, warm          %8.1f   ratio %.2f\n", w, b > 0 ? w / b : 0);
    std::printf("  game, windowed, first launch  %8.1f   ratio %.2f\n", c, b > 0 ? c / b : 0);
    std::printf("  game, headless                %8.1f   ratio %.2f\n", h, b > 0 ? h / b : 0);

    // 2. Sounds made on a first and a second launch.
    const fs::path fresh = work / "fresh";
    Outcome first = check(Run(gameArgs(false, fresh, playSeconds)), "first launch");
    Outcome second = check(Run(gameArgs(false, fresh, playSeconds)), "second launch");
    std::printf("sounds in %s s of play: first launch %ld rendered (%ld cached), second launch %ld rendered (%ld cached)\n",
                playSeconds.c_str(), first.rendered, first.fromCache, second.rendered, second.fromCache);

    // 3. Peak memory of play.
    if (rssSeconds > 0) {
        std::string len = std::to_string(rssSeconds);
        std::printf("peak resident memory in %.0f s of %s play (MiB)\n", rssSeconds, scene.c_str());
        for (bool headless : {false, true}) {
            Outcome cold = check(Run(gameArgs(headless, work / (headless ? "cold-h" : "cold-w"), len)), "cold play");
            Outcome hot = check(Run(gameArgs(headless, warm, len)), "warm play");
            std::printf("  %-9s first launch %7.1f   later launches %7.1f\n", headless ? "headless" : "windowed",
                        cold.peakKb / 1024.0, hot.peakKb / 1024.0);
        }
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    return failures ? 1 : 0;
}
