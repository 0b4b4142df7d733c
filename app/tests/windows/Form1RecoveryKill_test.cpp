// The real program killed while it is being typed into: the next start offers the text,
// and what it restores is a text the program held at most ten seconds before the kill,
// whole, never a mixture. A typist loaded into the program (app/tests/typist) types and
// logs the time of every key; the test kills the program with SIGKILL at a random moment,
// starts it again, lets the typist answer the question and close, and reads the memo.
//
// QUILLORA_KILL_RUNS sets the number of runs (tools/recovery_kill_loop.sh runs many),
// QUILLORA_KILL_SEED repeats a run of the past.
//
// Ended by SIGTERM instead (a shutdown), or by Qt when the X server goes, the program
// writes the memo.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "app/logic/RecoveryFile.h"
#include "app/tests/windows/FormTestSupport.h"
#include "app/tests/windows/XDisplayTestSupport.h"
#include "app/windows/Form1Text.h"
#include "platform/logic/InstanceLock.h"

extern char** environ;

using namespace formtest;

namespace {

constexpr int64_t kLimitNs = 10'000'000'000;  // the copy may be at most this far behind

int64_t NowNs() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::string Hex(const std::string& bytes) {
    static const char d[] = "0123456789abcdef";
    std::string h;
    for (unsigned char c : bytes) h += {d[c >> 4], d[c & 15]};
    return h;
}

std::string Unhex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// One start of the real program with the typist in it.
class Child {
public:
    // display: the X display to run on; empty for none (Qt's offscreen platform).
    Child(const std::string& program, const std::string& runDir, const std::string& plan,
          const std::string& log, const std::string& display = {}) {
        std::vector<std::string> env;
        std::vector<std::pair<std::string, std::string>> ours = {
            {"QT_QPA_PLATFORM", display.empty() ? "offscreen" : "xcb"},
            {"XDG_STATE_HOME", runDir + "/state"},
            {"XDG_RUNTIME_DIR", runDir + "/runtime"},
            {"XDG_CONFIG_HOME", runDir + "/config"},
            {"TMPDIR", runDir + "/tmp"},
            {"LD_PRELOAD", QUILLORA_TYPIST_MODULE},
            {"QUILLORA_TYPIST", plan},
            {"QUILLORA_TYPIST_LOG", log}};
        if (!display.empty()) ours.emplace_back("DISPLAY", display);
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool replaced = false;
            for (const auto& [key, value] : ours) replaced |= entry.rfind(key + "=", 0) == 0;
            if (!replaced) env.push_back(entry);
        }
        for (const auto& [key, value] : ours) env.push_back(key + "=" + value);
        std::vector<char*> envp, argv = {const_cast<char*>(program.c_str()), nullptr};
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // The program's own complaints go to a file beside the log, for a failed run.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (log + ".stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Kill(); }
    bool Started() const { return pid_ > 0; }
    void Signal(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Waits up to the limit for the program to end by itself; its exit code, or -1.
    int WaitForExit(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Kill();
        return -1;
    }

private:
    pid_t pid_ = -1;
};

struct TypistLog {
    int64_t ready = -1;
    std::vector<int64_t> before, after;  // per key, from key 1
    std::vector<std::pair<std::string, std::string>> boxes;  // caption, text (UTF-8)
};

TypistLog ReadLog(const std::string& path) {
    TypistLog log;
    std::ifstream in(path);
    std::string what;
    while (in >> what) {
        if (what == "ready") {
            in >> log.ready;
        } else if (what == "key") {
            int64_t n, before, after;
            in >> n >> before >> after;
            log.before.push_back(before);
            log.after.push_back(after);
        } else if (what == "box") {
            std::string caption, text;
            in >> caption >> text;
            log.boxes.emplace_back(Unhex(caption), Unhex(text));
        } else {
            std::string rest;
            std::getline(in, rest);
        }
    }
    return log;
}

struct Plan {
    std::vector<std::string> keys;  // UTF-8, "\r" for Enter
    std::string text;               // the plan file
};

// Bursts of keys a few dozen milliseconds apart, now and then a pause of 0.4 s up to
// longestPauseMs, for at least the given time.
Plan MakePlan(std::mt19937& random, int64_t forMs, int64_t longestPauseMs) {
    static const std::vector<std::string> pool = {"a", "b", "k", "x", "z", "0", "7",
                                                  "\r", "あ", "漢", "字", "ｶ", "ﾅ"};
    Plan plan;
    int64_t total = 0;
    while (total < forMs) {
        int64_t wait = random() % 25 == 0 ? 400 + static_cast<int64_t>(random() % (longestPauseMs - 399))
                                          : 15 + static_cast<int64_t>(random() % 45);
        std::string key = pool[random() % pool.size()];
        plan.keys.push_back(key);
        plan.text += "wait " + std::to_string(wait) + "\nkey " + Hex(key) + "\n";
        total += wait;
    }
    return plan;
}

// The memo's bytes after the first n keys of the plan.
std::string TextAfter(const Plan& plan, std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += plan.keys[i] == "\r" ? "\r\n" : Sjis(plan.keys[i].c_str());
    return text.empty() || text.ends_with("\r\n") ? text : text + "\r\n";
}

// The folders of one run and the program in its own folder; returns the program's path.
std::string PrepareRun(const std::string& program, const std::string& runDir) {
    std::filesystem::create_directories(runDir + "/prog");
    std::filesystem::create_directories(runDir + "/tmp");
    std::filesystem::create_directories(runDir + "/runtime");
    ::chmod((runDir + "/runtime").c_str(), 0700);
    const std::string binary = runDir + "/prog/Quillora";
    std::error_code ec;
    std::filesystem::create_hard_link(program, binary, ec);
    if (ec) std::filesystem::copy_file(program, binary);
    return binary;
}

struct RunResult {
    std::string failure;  // empty when the run held every promise
    bool offered = false;
};

RunResult KillAndRestart(const std::string& program, const std::string& runDir, uint32_t seed,
                         int64_t killAfterMs, int64_t longestPauseMs, bool answerYes) {
    RunResult result;
    auto fail = [&](const std::string& why) {
        result.failure = "seed " + std::to_string(seed) + ", killed after " +
                         std::to_string(killAfterMs) + " ms: " + why;
        return result;
    };
    const std::string binary = PrepareRun(program, runDir);
    std::mt19937 random(seed);
    const Plan plan = MakePlan(random, killAfterMs + 3000, longestPauseMs);
    filetest::Spit(runDir + "/typing.plan", plan.text);

    // 1. Typing, then the kill.
    int64_t killedFrom, killedBy;
    {
        Child typing(binary, runDir, runDir + "/typing.plan", runDir + "/typing.log");
        if (!typing.Started()) return fail("the program did not start");
        const int64_t limit = NowNs() + 30'000'000'000;
        while (ReadLog(runDir + "/typing.log").ready < 0) {
            if (NowNs() > limit) return fail("the window never came up");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        killedFrom = NowNs();
        typing.Kill();
        killedBy = NowNs();
    }
    const TypistLog typed = ReadLog(runDir + "/typing.log");
    const std::string recoveryFolder = recovery::FolderFor(runDir + "/state", "");
    const std::string copyPath = recoveryFolder + "/" + recovery::FileNameFor(runDir + "/prog/output.txt");
    recovery::Record copy;
    const bool hasCopy = std::filesystem::exists(copyPath);
    if (hasCopy && !recovery::Parse(filetest::Slurp(copyPath), &copy))
        return fail("the copy on disk is no whole copy");
    if (hasCopy && filetest::ModeOf(copyPath) != 0600) return fail("the copy is not 0600");

    // 2. The next start: the question answered, the window closed.
    filetest::Spit(runDir + "/restart.plan",
                   std::string("answer ") + (answerYes ? "yes" : "no") + "\nwait 100\nclose\n");
    {
        Child restart(binary, runDir, runDir + "/restart.plan", runDir + "/restart.log");
        if (restart.WaitForExit(std::chrono::seconds(30)) != 0) return fail("the restart did not end well");
    }
    const TypistLog restarted = ReadLog(runDir + "/restart.log");
    const std::string memo = filetest::Slurp(runDir + "/prog/output.txt");
    result.offered = !restarted.boxes.empty();
    const std::string restored = answerYes ? memo : (hasCopy ? copy.text : "");
    if (!answerYes && !memo.empty()) return fail("No changed the memo");

    // What came back is a text the program held, and held no more than 10 s before the kill.
    std::size_t keys = typed.after.size();
    std::optional<std::size_t> state;
    for (std::size_t n = 0; n <= keys && !state; ++n)
        if (TextAfter(plan, n) == restored) state = n;
    if (!state) return fail("restored a text the program never held: " + Hex(restored));
    const int64_t heldUntil = *state < keys ? typed.before[*state] : killedBy;
    if (heldUntil < killedFrom - kLimitNs)
        return fail("restored the text of key " + std::to_string(*state) + ", " +
                    std::to_string((killedFrom - heldUntil) / 1'000'000) + " ms before the kill");
    if (hasCopy && copy.text != TextAfter(plan, *state)) return fail("restored something else than the copy");

    // Asked exactly when there was something to restore, and in the program's words.
    const bool something = hasCopy && !copy.text.empty();
    if (result.offered != something) return fail("asked " + std::to_string(result.offered));
    if (result.offered &&
        (restarted.boxes.size() != 1 ||
         restarted.boxes[0].first != Form1Text::kCaptionConfirm.toStdString() ||
         restarted.boxes[0].second !=
             (Form1Text::kRecoveryQuestion + '\n').toStdString() + runDir + "/prog/output.txt"))
        return fail("an unexpected box: " + restarted.boxes[0].second);

    // Afterwards: no copy and no temporary; a declined copy kept aside, byte for byte.
    std::set<std::string> left =
        std::filesystem::exists(recoveryFolder) ? filetest::Listing(recoveryFolder) : std::set<std::string>{};
    if (!answerYes && something) {
        if (left.size() != 1 || !left.begin()->ends_with(".declined"))
            return fail("the declined copy is not aside");
        recovery::Record aside;
        if (!recovery::Parse(filetest::Slurp(recoveryFolder + "/" + *left.begin()), &aside) ||
            aside.text != copy.text)
            return fail("the declined copy changed");
    } else if (!left.empty()) {
        return fail("left behind: " + *left.begin());
    }
    return result;
}

// The program keeps one instance per user: the tests here take turns, whichever of them
// ctest runs side by side, and a copy the user is running would refuse every start.
class ProgramTurn {
public:
    ProgramTurn() {
        const auto path = std::filesystem::temp_directory_path() / "quillora-real-program-tests.lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~ProgramTurn() {
        if (fd_ >= 0) ::close(fd_);
    }
    ProgramTurn(const ProgramTurn&) = delete;
    ProgramTurn& operator=(const ProgramTurn&) = delete;

    bool AnotherInstanceRuns() const {
        InstanceLock probe;
        std::string error;
        return probe.Acquire(&error) == InstanceLock::Result::AlreadyRunning;
    }

private:
    int fd_ = -1;
};

uint32_t SeedFromEnvironment() {
    const char* seed = std::getenv("QUILLORA_KILL_SEED");
    return seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : std::random_device{}();
}

TEST(Form1RecoveryKill, TheNextStartOffersTheTextTheProgramHeldAtMostTenSecondsBefore) {
    const char* runsText = std::getenv("QUILLORA_KILL_RUNS");
    const int runs = runsText ? std::atoi(runsText) : 16;
    ProgramTurn turn;
    if (turn.AnotherInstanceRuns()) GTEST_SKIP() << "another instance of the program runs for this user";
    const uint32_t seed = SeedFromEnvironment();
    std::printf("seed %u, %d runs\n", seed, runs);
    filetest::TempFolder base;
    const std::string program = base / "Quillora";
    std::filesystem::copy_file(QUILLORA_PROGRAM, program);

    // Kills within the first seconds of typing with pauses, when only a pause can have
    // made a copy, and kills after ten seconds and more of typing without a pause of two
    // seconds, when only the age limit can have made one.
    std::mt19937 random(seed);
    struct Run {
        uint32_t seed;
        int64_t killAfterMs;
        int64_t longestPauseMs;
        bool answerYes;
    };
    std::vector<Run> plan;
    for (int i = 0; i < runs; ++i) {
        bool late = i % 3 == 2;
        plan.push_back({static_cast<uint32_t>(random()),
                        late ? 10000 + static_cast<int64_t>(random() % 4000)
                             : 200 + static_cast<int64_t>(random() % 5000),
                        late ? 1500 : 3500, i % 4 != 3});
    }
    // One run at a time: the program keeps one instance per user, whatever its environment.
    std::vector<std::string> failures;
    int offered = 0;
    for (int i = 0; i < runs; ++i) {
        RunResult r = KillAndRestart(program, base / ("run" + std::to_string(i)), plan[i].seed,
                                     plan[i].killAfterMs, plan[i].longestPauseMs,
                                     plan[i].answerYes);
        if (!r.failure.empty()) failures.push_back(r.failure);
        offered += r.offered;
    }
    for (const std::string& f : failures) ADD_FAILURE() << f;
    std::printf("%d of %d runs offered text\n", offered, runs);
    EXPECT_GE(offered, runs / 3);  // at least every late kill
}

// A memo with a second name must be written in place (a replacement would part the two
// names), and an in-place write killed halfway leaves a mix of old and new bytes. The
// program is killed at the first change of the file while closing writes it: the next
// start must offer the new text, so that the user ends up with the old text or the new
// one, never a mix, under both names.
std::string KillDuringInPlaceWrite(const std::string& program, const std::string& runDir,
                                   const std::string& old) {
    const std::string binary = PrepareRun(program, runDir);
    const std::string memo = runDir + "/prog/output.txt";
    filetest::Spit(memo, old);
    ::link(memo.c_str(), (runDir + "/second-name.txt").c_str());
    std::string plan;
    for (const char* key : {"n", "e", "w", "漢"}) plan += "wait 5\nkey " + Hex(key) + "\n";
    filetest::Spit(runDir + "/typing.plan", plan + "wait 20\nclose\n");
    const std::string typed = Sjis("new漢") + old;

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(watch, memo.c_str(), IN_MODIFY);
    bool killedMidway = false;
    {
        Child closing(binary, runDir, runDir + "/typing.plan", runDir + "/typing.log");
        if (!closing.Started()) return "the program did not start";
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 60000) == 1) {
            closing.Kill();
            killedMidway = true;
        }
    }
    ::close(watch);
    if (!killedMidway) return "the memo was never written";
    const std::string afterKill = filetest::Slurp(memo);

    filetest::Spit(runDir + "/restart.plan", "answer yes\nwait 100\nclose\n");
    Child restart(binary, runDir, runDir + "/restart.plan", runDir + "/restart.log");
    if (restart.WaitForExit(std::chrono::seconds(60)) != 0) return "the restart did not end well";
    const std::string now = filetest::Slurp(memo);
    if (now != typed && now != old)
        return "a mix of " + std::to_string(now.size()) + " bytes (after the kill: " +
               std::to_string(afterKill.size()) + ")";
    if (afterKill != old && afterKill != typed && now != typed)
        return "the write was cut short and the new text not offered";
    if (filetest::Slurp(runDir + "/second-name.txt") != now) return "the two names differ";
    return {};
}

TEST(Form1RecoveryKill, AKillDuringAnInPlaceWriteLeavesTheOldTextOrTheNewNeverAMix) {
    const char* runsText = std::getenv("QUILLORA_KILL_RUNS");
    const int runs = runsText ? std::max(20, std::atoi(runsText)) : 20;
    ProgramTurn turn;
    if (turn.AnotherInstanceRuns()) GTEST_SKIP() << "another instance of the program runs for this user";
    filetest::TempFolder base;
    // Large enough that the write takes a while: lines of kana and ASCII.
    std::string old;
    for (int i = 0; old.size() < 4u << 20; ++i) old += Sjis("行") + std::to_string(i) + " かなカナ abc\r\n";
    std::vector<std::string> failures;
    for (int i = 0; i < runs; ++i) {
        const std::string why = KillDuringInPlaceWrite(QUILLORA_PROGRAM, base / ("run" + std::to_string(i)), old);
        if (!why.empty()) failures.push_back("run " + std::to_string(i) + ": " + why);
        std::filesystem::remove_all(base / ("run" + std::to_string(i)));
    }
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

// Qt's state folder of a killed run stays in the temporary folder; the next run removes
// it, so killed runs leave nothing that piles up.
TEST(Form1RecoveryKill, KilledRunsLeaveNoFolderBehind) {
    ProgramTurn turn;
    if (turn.AnotherInstanceRuns()) GTEST_SKIP() << "another instance of the program runs for this user";
    filetest::TempFolder base;
    const std::string runDir = base / "run";
    const std::string binary = PrepareRun(QUILLORA_PROGRAM, runDir);
    filetest::Spit(runDir + "/idle.plan", "wait 60000\n");
    for (int i = 0; i < 5; ++i) {
        const std::string log = runDir + "/kill" + std::to_string(i) + ".log";
        Child killed(binary, runDir, runDir + "/idle.plan", log);
        const int64_t limit = NowNs() + 30'000'000'000;
        while (ReadLog(log).ready < 0 && NowNs() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(ReadLog(log).ready, 0) << "the window never came up";
    }  // each killed as it goes
    ASSERT_FALSE(filetest::Listing(runDir + "/tmp").empty()) << "a killed run left nothing to sweep";
    filetest::Spit(runDir + "/close.plan", "wait 100\nclose\n");
    Child closing(binary, runDir, runDir + "/close.plan", runDir + "/close.log");
    ASSERT_EQ(closing.WaitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(filetest::Listing(runDir + "/tmp"), std::set<std::string>{});
}

// The program typed into, then ended from outside without its window being closed, by
// end(child) once every key went in and the recovery copy was made. The memo must then
// hold every key, with no recovery copy and no temporary folder left. Returns the
// program's exit code.
template <typename End>
int TypeThenEnd(const std::string& display, End end) {
    filetest::TempFolder base;
    const std::string runDir = base / "run";
    const std::string binary = PrepareRun(QUILLORA_PROGRAM, runDir);
    Plan plan;
    for (const char* key : {"a", "漢", "\r", "ｶ", "z"}) {
        plan.keys.push_back(key);
        plan.text += "wait 20\nkey " + Hex(key) + "\n";
    }
    plan.text += "wait 60000\nclose\n";  // the end comes long before
    filetest::Spit(runDir + "/typing.plan", plan.text);

    Child typing(binary, runDir, runDir + "/typing.plan", runDir + "/typing.log", display);
    EXPECT_TRUE(typing.Started());
    const int64_t limit = NowNs() + 30'000'000'000;
    while (ReadLog(runDir + "/typing.log").after.size() < plan.keys.size()) {
        if (NowNs() > limit) {
            ADD_FAILURE() << "the keys were never typed";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The recovery copy comes after a pause of two seconds: the end finds one to remove.
    const std::string recoveryFolder = recovery::FolderFor(runDir + "/state", "");
    while (!std::filesystem::exists(recoveryFolder) || filetest::Listing(recoveryFolder).empty()) {
        if (NowNs() > limit) {
            ADD_FAILURE() << "no recovery copy was made";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    end(typing);
    const int exitCode = typing.WaitForExit(std::chrono::seconds(20));

    EXPECT_EQ(filetest::Slurp(runDir + "/prog/output.txt"), TextAfter(plan, plan.keys.size()));
    EXPECT_TRUE(filetest::Listing(recoveryFolder).empty()) << "the recovery copy was left";
    EXPECT_TRUE(filetest::Listing(runDir + "/tmp").empty()) << "a temporary folder was left";
    return exitCode;
}

TEST(Form1RecoveryKill, ASigtermWhileTypingWritesTheMemoAsClosingDoes) {
    ProgramTurn turn;
    if (turn.AnotherInstanceRuns()) GTEST_SKIP() << "another instance of the program runs for this user";
    EXPECT_EQ(TypeThenEnd({}, [](Child& c) { c.Signal(SIGTERM); }), 0);
}

// Qt ends the program with exit(1) when the X server goes (the session ends), past the
// window's close; the memo is written all the same.
TEST(Form1RecoveryKill, TheDisplayGoingWhileTypingStillWritesTheMemo) {
    ProgramTurn turn;
    if (turn.AnotherInstanceRuns()) GTEST_SKIP() << "another instance of the program runs for this user";
    auto server = std::make_unique<xtest::XvfbServer>();
    ASSERT_FALSE(server->Display().isEmpty()) << "Xvfb did not start";
    const int exitCode = TypeThenEnd(server->Display().toStdString(), [&](Child&) { server.reset(); });
    EXPECT_GE(exitCode, 0) << "did not end by itself";
}

}  // namespace
