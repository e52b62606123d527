// The game killed at random moments of a scripted session and started again on the same data:
// after every kill the save passes SQLite's integrity check and holds exactly what the last
// committed frame held (the game notes each commit's digest in a journal beside the save).
// EGGFARM_KILLS sets the number of kills (tools/kill-test.sh), EGGFARM_KILL_SEED the moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "../frontend/run_binary.h"
#include "platform/store_digest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Taps, purchases, panels, the auto-save and a reset every few rounds, for as long as it runs.
std::string session() {
    std::ostringstream s;
    s << "wait 1\ncall AutoEgg.CloudSaveActive\n";
    const char* buys[] = {"tavukupgrade", "eggupgrade", "tap",      "hay",
                          "shovel",       "broom",      "barrel",   "eggdec",
                          "forageup",     "goldentree", "buyEggOne"};
    for (int round = 0; round < 80; ++round) {
        s << "set egg float " << 1000 * (round % 50 + 1) << "\nset goldegg float 50\n";
        for (int i = 0; i < 4; ++i) s << "call AutoEgg.moneyUp\n";
        s << "call AutoEgg." << buys[round % std::size(buys)] << "\nframes 2\n";
        if (round % 6 == 5) s << "call AutoEgg.sifirla\ncall AutoEgg.yes\nwait 3\n";
        if (round % 9 == 4) s << "pause\nresume\n";
    }
    s << "quit\n";
    return s.str();
}

pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// What the journal allows the disk to hold: the last acknowledged commit's digest, or the one
// begun after it if the kill came before its "ok". Read on from where the last check stopped.
struct Journal {
    std::string path;
    std::streamoff offset = 0;
    std::optional<uint64_t> acknowledged, begun;
    int commits = 0;

    void readOn() {
        std::ifstream in(path);
        in.seekg(offset);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t whole = text.rfind('\n') + 1;  // whole lines only; 0 when there is none
        offset += static_cast<std::streamoff>(whole);
        std::istringstream lines(text.substr(0, whole));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("try ")) {
                begun = std::stoull(line.substr(4));
            } else if (line == "ok" && begun) {
                acknowledged = begun;
                begun.reset();
                ++commits;
            }
        }
    }
    bool allows(uint64_t digest) const { return digest == acknowledged || digest == begun; }
};

struct OnDisk {
    std::string integrity;
    uint64_t digest = 0;
};

OnDisk readSave(const std::string& path) {
    OnDisk d;
    std::map<std::string, platform::PrefValue> values;
    if (!fs::exists(path)) {
        d.integrity = "ok";
        d.digest = platform::digestOf(values);
        return d;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    auto each = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return;
        while (sqlite3_step(st) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        if (d.integrity.empty())
            d.integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    each("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        int kind = sqlite3_column_int(s, 1);
        if (kind == 0) values[key] = static_cast<int32_t>(sqlite3_column_int64(s, 2));
        if (kind == 1)
            values[key] = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(s, 2)));
        if (kind == 2)
            values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
    });
    sqlite3_close(db);
    d.digest = platform::digestOf(values);
    return d;
}

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

TEST(KillTest, EveryRestartFindsExactlyTheLastCommittedFrame) {
    const int kills = envInt("EGGFARM_KILLS", 50);
    const unsigned seed =
        static_cast<unsigned>(envInt("EGGFARM_KILL_SEED", std::random_device{}()));
    TempDir data, cloud, tmp;
    const std::string script = tmp.path() + "/session.txt", journal = data.path() + "/journal";
    std::ofstream(script) << session();
    const std::vector<std::string> args = {EGGFARM_BINARY, "--headless",       "--script",
                                           script,         "--data-dir",       data.path(),
                                           "--cloud-dir",  cloud.path(),       "--time-server",
                                           "127.0.0.1:9",  "--commit-journal", journal};

    // One whole run tells how long a session takes on this machine.
    auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(start(args), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session itself fails";
    auto whole = std::chrono::steady_clock::now() - t0;

    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    Journal log;
    log.path = journal;
    int killed = 0;
    for (int i = 0; i < kills; ++i) {
        pid_t pid = start(args);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(rng)));
        // Every other kill waits for the journal to grow first: it lands inside a commit far
        // more often than a kill at a random moment does.
        if (i % 2 == 1) {
            auto size = fs::file_size(journal);
            for (int spin = 0; spin < 100000 && fs::file_size(journal) == size; ++spin) {
            }
        }
        if (::kill(pid, SIGKILL) == 0) ++killed;
        waitpid(pid, &status, 0);
        log.readOn();
        OnDisk disk = readSave(data.path() + "/save.db");
        ASSERT_EQ(disk.integrity, "ok") << "kill " << i << ", seed " << seed;
        ASSERT_TRUE(log.allows(disk.digest))
            << "kill " << i << ": the save holds no committed frame, seed " << seed;
    }
    for (const auto& e : fs::directory_iterator(data.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("save.db.corrupt-"));
    std::cout << "kills: " << killed << ", commits checked: " << log.commits
              << ", frames lost: 0, corrupt saves: 0 (seed " << seed << ")\n";
    EXPECT_GT(killed, kills * 3 / 4) << "most runs must end by the kill, not by the script";
}

}  // namespace
