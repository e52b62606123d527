// The game killed at random moments and started again on the same data: after every kill the
// save passes the integrity check of the real sqlite3 and holds exactly what the last committed
// frame held (the game notes each commit's digest in a journal beside the save). The moments that
// switch games (the launch to the moon, the rebirth's cover, an import) leave the whole old game
// or the whole new one. EGGFARM_KILLS sets the kills of the session (tools/kill-test.sh),
// EGGFARM_SWITCH_KILLS those of each switch, EGGFARM_KILL_SEED the moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "../frontend/run_binary.h"
#include "persistence/save_transfer.h"
#include "platform/store_digest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using Values = std::map<std::string, platform::PrefValue>;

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

// The headless game on a script, a data folder and a commit journal.
std::vector<std::string> gameArgs(const std::string& script, const std::string& data,
                                  const std::string& journal) {
    return {EGGFARM_BINARY,     "--headless",  "--script",    script,
            "--data-dir",       data,          "--cloud-dir", data + "/cloud",
            "--time-server",    "127.0.0.1:9", "--utc",       "2026-12-23T10:00:00Z",
            "--commit-journal", journal};
}

int runToEnd(const std::vector<std::string>& args) {
    int status = 0;
    waitpid(start(args), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// How many commits the journal says were begun.
int begunIn(const std::string& journal) {
    std::ifstream in(journal);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    int n = 0;
    for (size_t at = text.find("try "); at != std::string::npos; at = text.find("try ", at + 4))
        ++n;
    return n;
}

struct OnDisk {
    std::string integrity;
    Values values;
    uint64_t digest = 0;
};

// Read with the sqlite3 program, as anyone could: its integrity check and every key.
OnDisk readSave(const std::string& path) {
    OnDisk d;
    if (!fs::exists(path)) {
        d.integrity = "ok";
        d.digest = platform::digestOf(d.values);
        return d;
    }
    std::string cmd = "sqlite3 -json '" + path +
                      "' \"SELECT 'integrity' AS key, -1 AS kind, integrity_check AS value FROM "
                      "pragma_integrity_check UNION ALL SELECT key, kind, value FROM prefs\"";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (!p || pclose(p) != 0) {
        d.integrity =
            "the sqlite3 program (tools/deps.sh installs it) fails on " + path + ": " + out;
        return d;
    }
    for (const auto& row : nlohmann::json::parse(out, nullptr, false)) {
        if (!row.is_object()) continue;
        auto key = row["key"].get<std::string>();
        int kind = row["kind"].get<int>();
        const auto& v = row["value"];
        if (kind == -1 && d.integrity.empty()) d.integrity = v.get<std::string>();
        if (kind == 0) d.values[key] = v.get<int32_t>();
        if (kind == 1) d.values[key] = std::bit_cast<float>(v.get<uint32_t>());
        if (kind == 2) d.values[key] = v.get<std::string>();
    }
    d.digest = platform::digestOf(d.values);
    return d;
}

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

unsigned seedOfRun() {
    static const unsigned seed =
        static_cast<unsigned>(envInt("EGGFARM_KILL_SEED", std::random_device{}()));
    return seed;
}

TEST(KillTest, EveryRestartFindsExactlyTheLastCommittedFrame) {
    const int kills = envInt("EGGFARM_KILLS", 50);
    const unsigned seed = seedOfRun();
    TempDir data, tmp;
    const std::string script = tmp.path() + "/session.txt", journal = data.path() + "/journal";
    std::ofstream(script) << session();
    const auto args = gameArgs(script, data.path(), journal);

    // One whole run tells how long a session takes on this machine.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(runToEnd(args), 0) << "the session itself fails";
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
        int status = 0;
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

// ---- The moments that switch games ----

enum class Game { Old, New, Neither };

struct Switch {
    const char* name;
    std::vector<std::string> eve;  // scripts run one after another to reach the moment's eve
    std::function<void(const std::string& data)> prepare;  // then, on the eve's data folder
    std::string moment;                                    // the script that switches, from the eve
    std::function<Game(const Values&)> judge;
};

float floatOf(const Values& v, const char* key) {
    auto it = v.find(key);
    const float* f = it == v.end() ? nullptr : std::get_if<float>(&it->second);
    return f ? *f : -1.0f;
}

int32_t intOf(const Values& v, const char* key) {
    auto it = v.find(key);
    const int32_t* i = it == v.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return i ? *i : -1;
}

// Keys the game does not know: they travel in a save text, an import replaces them and the
// rebirth deletes them, so they tell which game the store holds.
constexpr int kMarkers = 20;
std::string markers(const std::string& prefix) {
    std::string s;
    for (int i = 0; i < kMarkers; ++i) s += "set " + prefix + std::to_string(i) + " int 1\n";
    return s;
}
int markersIn(const Values& v, const std::string& prefix) {
    int n = 0;
    for (int i = 0; i < kMarkers; ++i) n += v.count(prefix + std::to_string(i)) ? 1 : 0;
    return n;
}

std::vector<Switch> switches() {
    const std::string farm = "wait 2\ncall AutoEgg.tutkapat\n";
    return {
        {"launch to the moon",
         {farm + "set egg float 200000000000\nset goldegg float 150000\nquit\n"},
         nullptr,
         "wait 2\ncall AutoEgg.reachthemoon\nwait 4\nquit\n",
         [](const Values& v) {
             float egg = floatOf(v, "egg"), gold = floatOf(v, "goldegg");
             int moon = intOf(v, "moon");
             bool reb = intOf(v, "reb") == 1;
             if (reb && moon != 1 && gold == 150000.0f && egg >= 2e11f) return Game::Old;
             if (reb && moon == 1 && gold == 50000.0f && egg < 1.5e11f) return Game::New;
             return Game::Neither;
         }},
        {"rebirth",
         {farm + "set egg float 200000000000\nset goldegg float 150000\nquit\n",
          "wait 2\ncall AutoEgg.reachthemoon\nwait 5\ncall MoonAutoEgg.tutkapat\n"
          "set pegg float 200000000000\nset pureegg float 2000000\nquit\n",
          "wait 2\ncall MoonAutoEgg.ship\nwait 4.05\n" + markers("moon.") + "quit\n"},
         nullptr,
         "wait 2\ncall MoonAutoEgg.RebirthPanelAc\nwait 2.1\ncall MoonAutoEgg.RebirthYes\n"
         "wait 4\nquit\n",
         [](const Values& v) {
             int moon = intOf(v, "moon"), reb = intOf(v, "reb"), marks = markersIn(v, "moon.");
             if (moon == 1 && reb == 1 && marks == kMarkers) return Game::Old;
             if (moon == 0 && reb == 2 && marks == 0) return Game::New;
             return Game::Neither;
         }},
        {"import",
         {farm + markers("old.") + "set egg float 1234\nquit\n"},
         // The save text to import: this game with the other markers.
         [](const std::string& data) {
             platform::MemoryPrefStore text;
             for (const auto& [k, v] : readSave(data + "/save.db").values) {
                 if (k.starts_with("old.")) continue;
                 if (const auto* i = std::get_if<int32_t>(&v)) text.setInt(k, *i);
                 if (const auto* f = std::get_if<float>(&v)) text.setFloat(k, *f);
                 if (const auto* s = std::get_if<std::string>(&v)) text.setString(k, *s);
             }
             for (int i = 0; i < kMarkers; ++i) text.setInt("new." + std::to_string(i), 1);
             text.setFloat("egg", 4321);
             std::ofstream(data + "/eggfarm-save.txt") << persistence::exportSave(text) << "\n";
         },
         "wait 2\ncall SaveTransferPanel.importSave\ncall SaveTransferPanel.importYes\n"
         "wait 4\nquit\n",
         [](const Values& v) {
             int olds = markersIn(v, "old."), news = markersIn(v, "new.");
             if (intOf(v, "reb") != 1) return Game::Neither;
             if (olds == kMarkers && news == 0 && floatOf(v, "egg") == 1234.0f) return Game::Old;
             if (olds == 0 && news == kMarkers && floatOf(v, "egg") == 4321.0f) return Game::New;
             return Game::Neither;
         }},
    };
}

const char* gameName(Game g) {
    return g == Game::Old ? "the old game" : g == Game::New ? "the new game" : "neither game";
}

// One run of a switch from a fresh copy of its eve, killed `delayUs` after the journal says the
// commit numbered `commit` has begun (0: after the start); the kill then lands inside that commit
// or just after it.
struct Kill {
    Game game = Game::Neither;
    std::string fault;  // "" when the save is intact and holds a committed frame of one game
    bool killed = false;
};

Kill killOnce(const Switch& s, const std::string& eve, const std::string& script, int commit,
              long delayUs) {
    TempDir work;
    const std::string data = work.path() + "/data", journal = work.path() + "/journal";
    fs::copy(eve, data, fs::copy_options::recursive);
    pid_t pid = start(gameArgs(script, data, journal));
    int status = 0;
    bool ended = false;
    while (commit > 0 && begunIn(journal) < commit)
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
    Kill k;
    if (!ended) {
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        k.killed = ::kill(pid, SIGKILL) == 0;
        waitpid(pid, &status, 0);
    }
    Journal log;
    log.path = journal;
    log.acknowledged = readSave(eve + "/save.db").digest;  // before the first commit: the eve
    log.readOn();
    OnDisk disk = readSave(data + "/save.db");
    k.game = s.judge(disk.values);
    if (disk.integrity != "ok")
        k.fault = "the integrity check says " + disk.integrity;
    else if (!log.allows(disk.digest))
        k.fault = "the save holds no committed frame";
    else if (k.game == Game::Neither)
        k.fault = "the save holds neither the whole old game nor the whole new one";
    return k;
}

TEST(KillTest, ASwitchOfGamesLeavesTheWholeOldGameOrTheWholeNewOne) {
    const int kills = envInt("EGGFARM_SWITCH_KILLS", 20);
    const unsigned seed = seedOfRun();
    std::mt19937 rng(seed);
    for (const Switch& s : switches()) {
        TempDir eve, tmp;
        const std::string script = tmp.path() + "/script.txt";
        for (const std::string& part : s.eve) {
            std::ofstream(script) << part;
            ASSERT_EQ(runToEnd(gameArgs(script, eve.path(), tmp.path() + "/journal")), 0)
                << s.name << ": the eve's script fails:\n"
                << part;
        }
        if (s.prepare) s.prepare(eve.path());
        ASSERT_EQ(s.judge(readSave(eve.path() + "/save.db").values), Game::Old) << s.name;
        std::ofstream(script) << s.moment;

        // A run to its end switches, and tells how long a run takes on this machine.
        auto t0 = std::chrono::steady_clock::now();
        Kill end = killOnce(s, eve.path(), script, 1 << 30, 0);
        auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - t0);
        ASSERT_EQ(end.game, Game::New) << s.name << ": the switch itself fails";
        // The first commit that holds the new game, found by kills inside commit n.
        int low = 0, high = 1;
        while (killOnce(s, eve.path(), script, high, 0).game != Game::New) high *= 2;
        while (low + 1 < high) {
            int mid = (low + high) / 2;
            (killOnce(s, eve.path(), script, mid, 0).game == Game::New ? high : low) = mid;
        }
        // Half the kills at a random moment of the run, half around the switching commit.
        std::uniform_int_distribution<long> delay(0, 300), near(high - 2, high + 1),
            moment(0, whole.count());
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < kills; ++i) {
            int commit = i % 2 ? std::max(1, static_cast<int>(near(rng))) : 0;
            long wait = i % 2 ? delay(rng) : moment(rng);
            Kill k = killOnce(s, eve.path(), script, commit, wait);
            ASSERT_EQ(k.fault, "")
                << s.name << ", kill " << i << " (" << gameName(k.game) << "), seed " << seed;
            ++counts[static_cast<int>(k.game)];
        }
        std::cout << s.name << ": " << kills << " kills, the switch in commit " << high
                  << ", after them " << counts[0] << " old games and " << counts[1]
                  << " new ones, 0 mixed, 0 corrupt (seed " << seed << ")\n";
        EXPECT_GT(counts[0], 0) << s.name;
        EXPECT_GT(counts[1], 0) << s.name;
    }
}

}  // namespace
