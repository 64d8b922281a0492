// A process killed at a random moment of a write loop leaves a sound file in which every value
// is the old or the new one, and nothing that a flush reported saved is lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "StoreTestSupport.h"
#include "platform/store/Prefs.h"

namespace {

using engine::Prefs;
using storetest::ScratchDir;

constexpr int kKeys = 8;
constexpr int kRounds = 300;

std::string keyName(int k) { return "Death" + std::to_string(k); }

struct Report {
    int round;
    int value;
};

// Pipe messages this small are written and read whole.
template <typename T>
bool send(int fd, const T& message) {
    return write(fd, &message, sizeof message) == static_cast<ssize_t>(sizeof message);
}
template <typename T>
bool receive(int fd, T& message) {
    return read(fd, &message, sizeof message) == static_cast<ssize_t>(sizeof message);
}

// The writer: raises every key to the same next value, flushes, and reports each value a flush
// said was saved. Runs until it is killed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dir, int round, int reportFd) {
    Prefs prefs;
    if (!prefs.Open(dir).ok()) _exit(2);
    for (int value = prefs.GetInt(keyName(0)) + 1;; ++value) {
        for (int k = 0; k < kKeys; ++k) prefs.SetInt(keyName(k), value);
        // A full pipe only means fewer confirmations: the check stays sound.
        if (prefs.Flush().ok()) send(reportFd, Report{round, value});
    }
}

// Forks the writers. Forking the test process itself gets slow once it has touched much memory
// (under AddressSanitizer, tens of milliseconds a fork); this small early copy of it stays fast.
// Commands are round numbers (negative: quit); for each it answers the writer's pid, then, once
// the writer is dead, its wait status.
class WriterFactory {
public:
    explicit WriterFactory(const std::filesystem::path& dir) {
        int command[2], answer[2], report[2];
        if (pipe(command) || pipe(answer) || pipe(report)) throw std::runtime_error("pipe failed");
        fcntl(report[0], F_SETFL, O_NONBLOCK);
        fcntl(report[1], F_SETFL, O_NONBLOCK);
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            close(command[1]);
            close(answer[0]);
            close(report[0]);
            serve(dir, command[0], answer[1], report[1]);
        }
        close(command[0]);
        close(answer[1]);
        close(report[1]);
        command_ = command[1];
        answer_ = answer[0];
        reports_ = report[0];
    }

    ~WriterFactory() {
        send(command_, -1);
        close(command_);
        close(answer_);
        close(reports_);
        waitpid(pid_, nullptr, 0);
    }

    pid_t Start(int round) {
        pid_t writer = -1;
        if (!send(command_, round) || !receive(answer_, writer)) return -1;
        return writer;
    }
    // After the writer was killed: how it ended.
    int Reap() {
        int status = 0;
        return receive(answer_, status) ? status : -1;
    }
    // Waits up to a second for a report of `round`; false when none came.
    bool AwaitReport(int round, int& value) {
        for (;;) {
            pollfd p{reports_, POLLIN, 0};
            if (poll(&p, 1, 1000) != 1) return false;
            Report r{};
            if (receive(reports_, r) && r.round == round) {
                value = r.value;
                return true;
            }
        }
    }
    // The last value `round` reported, when it reported any.
    void DrainReports(int round, int& value) {
        Report r{};
        while (receive(reports_, r))
            if (r.round == round) value = r.value;
    }

private:
    [[noreturn]] static void serve(const std::filesystem::path& dir, int commands, int answers, int reports) {
        int round = 0;
        while (receive(commands, round) && round >= 0) {
            pid_t writer = fork();
            if (writer == 0) writeUntilKilled(dir, round, reports);
            send(answers, writer);
            int status = 0;
            waitpid(writer, &status, 0);
            send(answers, status);
        }
        _exit(0);
    }

    pid_t pid_ = -1;
    int command_ = -1, answer_ = -1, reports_ = -1;
};

TEST(PrefsCrash, KillNineAtRandomMomentsKeepsEveryValueOldOrNew) {
    ScratchDir dir;
    WriterFactory writers(dir.path());
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    int previous = 0;
    int roundsWithProgress = 0;

    for (int round = 0; round < kRounds; ++round) {
        const pid_t writer = writers.Start(round);
        ASSERT_GT(writer, 0);
        int confirmed = previous;
        // Every fourth kill may land anywhere from the start, opening and creating the file
        // included; the others inside the write loop, which is where the saves happen.
        const bool anywhere = round % 4 == 0;
        if (!anywhere) {
            EXPECT_TRUE(writers.AwaitReport(round, confirmed)) << "round " << round;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random) * (anywhere ? 3 : 1)));
        kill(writer, SIGKILL);
        const int status = writers.Reap();
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
        writers.DrainReports(round, confirmed);

        // Killed before the file was first made, there may be none yet; never a partial one.
        if (std::filesystem::exists(dir.file()) || previous > 0) {
            ASSERT_EQ(storetest::IntegrityCheck(dir.file()), "ok") << "round " << round;
        }
        Prefs prefs;
        engine::StoreResult opened = prefs.Open(dir.path());
        ASSERT_EQ(opened.status, engine::StoreStatus::Ok) << "round " << round << ": " << opened.message;
        const int found = prefs.GetInt(keyName(0));
        // The last reported save is there; at most the one in flight when the kill came is newer.
        ASSERT_GE(found, confirmed) << "round " << round;
        ASSERT_LE(found, confirmed + 1) << "round " << round;
        // One transaction: all keys moved together.
        for (int k = 1; k < kKeys; ++k) ASSERT_EQ(prefs.GetInt(keyName(k)), found) << "round " << round;
        if (found > previous) ++roundsWithProgress;
        previous = found;
    }
    // The kills must have landed inside the write loop often enough for the test to mean much.
    EXPECT_GT(roundsWithProgress, kRounds / 2);
}

}  // namespace
