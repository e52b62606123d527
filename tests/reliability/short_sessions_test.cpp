// Two devices take turns on one cloud folder in many short sessions, under CPU load: each sets
// a new egg count, turns the auto-save on and quits (or pauses, then quits) at a random moment.
// Whenever a session's save was made before it went, the cloud must hold that count afterwards,
// and a session that logged "Kaydedildi" must have its count there. EGGFARM_SESSIONS sets the
// number of sessions (tools/short-sessions.sh), EGGFARM_SESSION_SEED the moments.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "../frontend/run_binary.h"
#include "platform/cloud_document.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runGame;
using testing_support::TempDir;

// Keeps some cores busy for as long as it lives.
class Load {
public:
    explicit Load(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i)
            burners_.emplace_back([this] {
                volatile unsigned long x = 0;
                while (!stop_) x = x + 1;
            });
    }
    ~Load() {
        stop_ = true;
        for (auto& t : burners_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> burners_;
};

float cloudEggs(const std::string& cloudDir) {
    std::ifstream in(cloudDir + "/eggfarm-cloud.json");
    std::string text(std::istreambuf_iterator<char>(in), {});
    auto doc = platform::parseCloudDocument(text, {{"egg", platform::CloudType::Float}});
    if (!doc.ok || !doc.doc.variables.count("egg")) return -1;
    return std::get<float>(doc.doc.variables["egg"].value);
}

bool logged(const nlohmann::json& dump, const std::string& line) {
    for (const auto& l : dump["log"])
        if (l == line) return true;
    return false;
}

TEST(ShortSessions, TheCloudEndsWithTheNewestCountSavedHoweverSoonTheAppGoes) {
    int sessions = 30;
    if (const char* n = std::getenv("EGGFARM_SESSIONS")) sessions = std::atoi(n);
    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("EGGFARM_SESSION_SEED")) seed = std::stoul(s);
    std::mt19937 rng(seed);
    TempDir deviceA, deviceB, cloud;
    Load load(std::max(2u, std::thread::hardware_concurrency()));

    float expected = -1;  // the newest count a session saved
    int saved = 0, reported = 0, lost = 0, unreported = 0;
    for (int i = 0; i < sessions; ++i) {
        float count = static_cast<float>(1000 + i);
        double quitAfter = std::uniform_real_distribution<double>(0.0, 6.0)(rng);
        bool pause = rng() % 2 == 0;
        std::ostringstream script;
        script << "set egg float " << count << "\nwait 1\ncall AutoEgg.CloudSaveActive\nwait "
               << quitAfter << "\n"
               << (pause ? "pause\n" : "") << "dump\nquit\n";
        const TempDir& device = i % 2 ? deviceB : deviceA;
        auto run = runGame("--data-dir " + device.path() + " --cloud-dir " + cloud.path() +
                               " --time-server 127.0.0.1:9",
                           script.str());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.dumps.size(), 1u) << run.out;
        const auto& dump = run.dumps[0];
        bool madeSave = dump["cloud"]["variables"]["egg"] == count;
        bool saidSaved = logged(dump, "Kaydedildi");
        if (madeSave) expected = count;
        float inCloud = cloudEggs(cloud.path());
        saved += madeSave;
        reported += saidSaved;
        if (inCloud != expected || (saidSaved && !madeSave)) {
            ++lost;
            ADD_FAILURE() << "session " << i << " (seed " << seed << ", quit after " << quitAfter
                          << " s" << (pause ? ", paused first" : "") << "): the cloud holds "
                          << inCloud << ", the newest count saved was " << expected;
        }
        // A pause finishes the save under way, so its success is already said.
        if (pause && madeSave && !saidSaved) ++unreported;
    }
    EXPECT_EQ(unreported, 0);
    std::printf("short sessions: %d (seed %u), %d saved before the app went, %d said so, %d lost\n",
                sessions, seed, saved, reported, lost);
}

}  // namespace
