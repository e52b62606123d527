#include "platform/cloud_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "../frontend/run_binary.h"
#include "cloud_install.h"
#include "platform/cloud_folder_store.h"

namespace {

namespace fs = std::filesystem;
using platform::CloudService;
using testing_support::Install;
using testing_support::TempDir;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CloudService, EachCompletedInitialisationIsReportedOnceOnTheMainThread) {
    TempDir data, folder;
    Install a(data.path(), folder.path() + "/cloud");
    int events = 0;
    a.cloud->subscribeInitializeComplete(&a, [&] { ++events; });
    a.cloud->subscribeInitializeComplete(&a, [&] { ++events; });  // once per subscriber
    a.cloud->initialize({});
    a.cloud->initialize({});
    a.settle();
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(a.cloud->isInitialized());

    a.online = false;
    EXPECT_FALSE(a.cloud->isInitialized());  // losing the network signs out
    a.cloud->initialize({});
    a.settle();
    EXPECT_EQ(events, 2);
    EXPECT_EQ(a.cloud->completedInitializations(), 2);

    a.online = true;
    a.cloud->unsubscribeInitializeComplete(&a);
    a.signIn();
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(a.cloud->isInitialized());
}

TEST(CloudService, TwoDevicesSharingTheFolderEndWithTheNewestValueOfEachVariable) {
    TempDir dataA, dataB, folder;
    Install a(dataA.path(), folder.path()), b(dataB.path(), folder.path());
    a.signIn();
    a.cloud->setFloat("egg", 100);
    a.cloud->setString("timeWorld", "A's save");
    a.cloud->save();
    a.settle();

    b.utc += 100;
    b.signIn();  // the initialisation loads: B sees A's save
    EXPECT_EQ(b.cloud->getFloat("egg"), 100);
    b.utc += 100;
    b.cloud->setFloat("egg", 50);
    b.cloud->save();
    b.settle();

    a.utc += 150;  // later than A's first save, earlier than B's egg
    a.cloud->setInt("dil", 1);
    a.cloud->save();  // the save merges the cloud's newer egg back in
    a.settle();
    b.cloud->load();
    b.settle();
    for (Install* d : {&a, &b}) {
        EXPECT_EQ(d->cloud->getFloat("egg"), 50);
        EXPECT_EQ(d->cloud->getInt("dil"), 1);
        EXPECT_EQ(d->cloud->getString("timeWorld"), "A's save");
    }
}

// Writing the value a variable already holds is no change: it must not win a merge over a real
// change made since on another device.
TEST(CloudService, AnUnchangedWriteKeepsItsTimeStamp) {
    TempDir dataA, dataB, folder;
    Install a(dataA.path(), folder.path()), b(dataB.path(), folder.path());
    a.signIn();
    a.cloud->setFloat("egg", 100);
    a.cloud->save();
    a.settle();

    b.utc += 100;
    b.signIn();
    b.cloud->setFloat("egg", 50);
    b.cloud->save();
    b.settle();

    a.utc += 300;  // later than B's change, but the same value A already had
    a.cloud->setFloat("egg", 100);
    a.cloud->save();
    a.settle();
    EXPECT_EQ(a.cloud->getFloat("egg"), 50);
}

// A folder whose writes fail while `full` is set (a full disk).
class FullDiskStore : public platform::FolderStore {
public:
    FullDiskStore(const std::string& dir, const bool& full)
        : FolderStore(dir, CloudService::kDocumentName), full_(full) {}
    platform::StoreWrite replace(const std::string& text, const std::string& version) override {
        if (!full_) return FolderStore::replace(text, version);
        platform::StoreWrite w;
        w.problem = platform::CloudProblem::ServerRefused;
        w.error = "no space left";
        return w;
    }

private:
    const bool& full_;
};

// The player is told a save is done only once the cloud holds it: the save's callback and the
// time of the last save (savedString) follow the store, not the request.
TEST(CloudService, ASaveIsDoneOnlyOnceTheCloudHoldsIt) {
    TempDir data, folder;
    bool full = false;
    Install a(data.path(), folder.path(), nullptr,
              [&] { return std::make_unique<FullDiskStore>(folder.path(), full); });
    a.signIn();
    std::vector<bool> reached;
    auto note = [&reached](const CloudService::SaveResult& r) {
        reached.push_back(r.reachedCloud);
    };
    a.cloud->setString("timeWorld", "first");
    a.cloud->save(note);
    a.settle();
    full = true;
    a.cloud->setString("timeWorld", "second");
    a.cloud->save(note);
    a.settle();
    EXPECT_EQ(reached, (std::vector<bool>{true, false}));
    EXPECT_EQ(a.cloud->getString("timeWorld"), "second");
    EXPECT_EQ(a.cloud->savedString("timeWorld"), "first");
    EXPECT_EQ(a.cloud->problem(), platform::CloudProblem::ServerRefused);
    EXPECT_TRUE(a.logged("no space left"));
    full = false;
    a.cloud->save(note);
    a.settle();
    EXPECT_EQ(a.cloud->savedString("timeWorld"), "second");
    EXPECT_EQ(a.cloud->problem(), platform::CloudProblem::None);
}

TEST(CloudService, OfflineNothingReachesTheFolderAndTheDeviceCopySurvivesARestart) {
    TempDir data, folder;
    Install a(data.path(), folder.path());
    a.signIn();
    a.online = false;
    a.cloud->setFloat("egg", 7710);
    a.cloud->unlock("ach_1");
    a.cloud->submitScore("lb", 3);
    a.cloud->save();
    a.cloud->load();
    a.settle();
    fs::path doc = fs::path(folder.path()) / CloudService::kDocumentName;
    EXPECT_FALSE(fs::exists(doc));

    a.cloud.reset();  // the app closes; the next run reads its own copy before any load
    a.open();
    EXPECT_EQ(a.cloud->getFloat("egg"), 7710);
    EXPECT_TRUE(a.cloud->isUnlocked("ach_1"));
    EXPECT_EQ(a.cloud->bestScore("lb"), 3);
    EXPECT_EQ(a.cloud->getString("timeWorld"), "0");  // never set: the default

    a.online = true;
    a.signIn();
    a.cloud->save();
    a.settle();
    TempDir other;
    Install b(other.path(), folder.path());
    b.signIn();
    EXPECT_EQ(b.cloud->getFloat("egg"), 7710);
    EXPECT_TRUE(b.cloud->isUnlocked("ach_1"));
    EXPECT_EQ(b.cloud->bestScore("lb"), 3);
}

TEST(CloudService, ACorruptCloudDocumentChangesNothingLocalAndIsKeptAside) {
    TempDir data, folder;
    fs::path doc = fs::path(folder.path()) / CloudService::kDocumentName;
    const std::string corrupt =
        R"({"format":"eggfarm-cloud","version":1,"variables":{"egg":{"type":"string","value":"x","set":9}}})";
    std::ofstream(doc) << corrupt;
    Install a(data.path(), folder.path());
    a.cloud->setFloat("egg", 12);
    a.signIn();
    a.cloud->load();
    a.settle();
    EXPECT_EQ(a.cloud->getFloat("egg"), 12);
    EXPECT_TRUE(a.logged("is refused (variable 'egg' is a string, the game keeps a float)"));
    EXPECT_EQ(readFile(doc), corrupt);  // loading never touches the cloud's file

    a.cloud->save();  // our save replaces it, keeping the refused one beside it
    a.settle();
    EXPECT_EQ(readFile(doc.string() + ".rejected-1"), corrupt);
    TempDir other;
    Install b(other.path(), folder.path());
    b.signIn();
    EXPECT_EQ(b.cloud->getFloat("egg"), 12);
}

TEST(CloudService, ACorruptDeviceCopyStartsFromTheDefaultsAndIsKeptAside) {
    TempDir data, folder;
    std::ofstream(data.path() + "/cloud-local.json") << "{\"format\":";
    Install a(data.path(), folder.path());
    EXPECT_EQ(a.cloud->getFloat("egg"), 0);
    EXPECT_TRUE(a.logged("the device's copy"));
    EXPECT_EQ(readFile(data.path() + "/cloud-local.json.rejected-1"), "{\"format\":");
}

TEST(CloudService, AValueOfTheWrongTypeOrAnUnknownVariableIsNotSet) {
    TempDir data, folder;
    Install a(data.path(), folder.path());
    a.cloud->setInt("egg", 5);
    a.cloud->setFloat("nobody", 1);
    a.cloud->setFloat("egg", std::numeric_limits<float>::infinity());
    EXPECT_EQ(a.cloud->getFloat("egg"), 0);
    EXPECT_EQ(a.cloud->variables().count("nobody"), 0u);
    EXPECT_TRUE(a.logged("'egg' is a float, not a int"));
    EXPECT_TRUE(a.logged("'nobody' is not a cloud variable"));
}

TEST(CloudService, AHostileDocumentIsRefusedWholeInTheFolderAndAsTheDeviceCopy) {
    const std::string docs[] = {
        R"({"format":1,"version":1})",
        R"({"format":null,"version":1})",
        R"({"format":["eggfarm-cloud"],"version":1})",
        R"({"format":{"a":1},"version":"1"})",
        R"({"format":"eggfarm-cloud","version":1,"variables":{"egg":{"type":"float","value":1,"set":"x"}}})",
    };
    for (const auto& text : docs) {
        SCOPED_TRACE(text);
        TempDir data, folder;
        std::ofstream(data.path() + "/cloud-local.json") << text;
        std::ofstream(folder.path() + "/" + CloudService::kDocumentName) << text;
        Install a(data.path(), folder.path());
        EXPECT_TRUE(a.logged("the device's copy"));
        a.cloud->setFloat("egg", 3);
        a.signIn();
        a.cloud->load();
        a.settle();
        EXPECT_TRUE(a.logged("the cloud save"));
        EXPECT_EQ(a.cloud->getFloat("egg"), 3);
    }
}

TEST(CloudService, AFailingJobEndsAloneAndTheServiceGoesOn) {
    TempDir data, folder;
    bool fail = true;
    Install a(data.path(), folder.path(), [&fail](const platform::CloudDocument&) -> std::string {
        if (fail) throw std::runtime_error("boom");
        return "";
    });
    a.signIn();
    a.cloud->setFloat("egg", 4);
    a.cloud->save();  // writes the document, reading none: vet is not called
    a.settle();
    a.cloud->load();  // reads it: vet throws on the worker
    a.settle();
    EXPECT_TRUE(a.logged("cloud: a file job failed: boom"));
    fail = false;
    a.cloud->setFloat("egg", 5);
    a.cloud->save();
    a.settle();
    TempDir other;
    Install b(other.path(), folder.path());
    b.signIn();
    EXPECT_EQ(b.cloud->getFloat("egg"), 5);
}

TEST(CloudService, AFifoInTheFolderOrAtTheDeviceCopyNeitherHangsStartNorQuit) {
    TempDir data, folder;
    ASSERT_EQ(::mkfifo((data.path() + "/cloud-local.json").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((folder.path() + "/" + CloudService::kDocumentName).c_str(), 0644), 0);
    auto started = std::chrono::steady_clock::now();
    Install a(data.path(), folder.path());
    EXPECT_TRUE(a.logged("is not a regular file"));
    a.signIn();
    a.cloud->load();
    a.cloud->setFloat("egg", 2);
    a.cloud->save();
    a.settle();
    a.cloud->shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(a.cloud->getFloat("egg"), 2);
}

TEST(CloudService, UnfinishedWritesOfAKilledRunAreRemovedAtStart) {
    TempDir data, folder;
    const std::string local = data.path() + "/cloud-local.json";
    for (const char* tail : {".tmp-12", ".tmp-999999"}) std::ofstream(local + tail) << "{";
    const std::string mine = local + ".tmp-" + std::to_string(::getpid());
    const std::string other = data.path() + "/notes.tmp-12";
    std::ofstream(mine) << "{";
    std::ofstream(other) << "x";
    Install a(data.path(), folder.path());
    EXPECT_FALSE(fs::exists(local + ".tmp-12"));
    EXPECT_FALSE(fs::exists(local + ".tmp-999999"));
    EXPECT_TRUE(fs::exists(mine));  // a write of this very process may be under way
    EXPECT_TRUE(fs::exists(other));
}

// A device whose clock runs a minute behind sets a value before its sign-in has brought in the
// other device's newer-stamped write of it: once it has seen that write, its own value, still to
// be saved, must rank after it; whether the save was asked for during the sign-in or after it.
TEST(CloudService, AValueSetBeforeTheSignInBroughtAnotherDevicesWriteStillWins) {
    for (bool saveDuringSignIn : {true, false}) {
        SCOPED_TRACE(saveDuringSignIn ? "saved during the sign-in" : "saved after it");
        TempDir dataA, dataB, folder;
        Install a(dataA.path(), folder.path()), b(dataB.path(), folder.path());
        b.utc = a.utc + 60;
        b.signIn();
        b.cloud->setFloat("egg", 5000);
        b.cloud->save();
        b.settle();
        a.utc += 10;  // later in real time, yet its clock reads 50 s before B's stamp
        a.cloud->initialize({});
        a.cloud->setFloat("egg", 6000);
        if (saveDuringSignIn) a.cloud->save();
        a.settle();
        if (!saveDuringSignIn) {
            EXPECT_EQ(a.cloud->getFloat("egg"), 6000) << "the sign-in took back the newer value";
            a.cloud->save();
            a.settle();
        }
        a.cloud->shutdown();
        b.cloud->load();
        b.settle();
        EXPECT_EQ(b.cloud->getFloat("egg"), 6000);
    }
}

// Two devices a year apart: whichever clock is off, either way, and whether or not the network
// clock has answered there since, a save made after reading the other device's ranks after it.
TEST(CloudService, ASaveRanksAfterEveryWriteItsDeviceHasSeenWhateverTheClocksSay) {
    constexpr double kYear = 365.0 * 86400;
    for (bool skewA : {true, false})
        for (double skew : {kYear, -kYear})
            for (bool reading : {false, true}) {
                SCOPED_TRACE(std::string(skewA ? "A" : "B") + (skew > 0 ? " ahead" : " behind") +
                             (reading ? ", then a clock reading" : ", no clock reading"));
                TempDir dataA, dataB, folder;
                Install a(dataA.path(), folder.path()), b(dataB.path(), folder.path());
                double real = a.utc;
                double offA = skewA ? skew : 0, offB = skewA ? 0 : skew;
                auto step = [&] {
                    real += 10;
                    a.utc = real + offA;
                    b.utc = real + offB;
                };
                auto save = [&step](Install& d, float egg) {
                    step();
                    d.cloud->setFloat("egg", egg);
                    d.cloud->save();
                    d.settle();
                };
                auto loaded = [&step](Install& d) {
                    step();
                    d.cloud->load();
                    d.settle();
                    return d.cloud->getFloat("egg");
                };
                a.signIn();
                save(a, 100);
                b.signIn();  // the initialisation loads A's save
                save(b, 5000);
                EXPECT_EQ(loaded(a), 5000);
                if (reading) offA = offB = 0;
                save(a, 6000);
                EXPECT_EQ(loaded(b), 6000);
                save(b, 7000);
                EXPECT_EQ(loaded(a), 7000);
            }
}

TEST(CloudService, AStampAtTheEndOfTimeDoesNotPinAVariable) {
    TempDir data, folder;
    std::ofstream(folder.path() + "/" + CloudService::kDocumentName)
        << R"({"format":"eggfarm-cloud","version":1,"variables":{"egg":{"type":"float","value":99,"set":9007199254740992}}})";
    Install a(data.path(), folder.path());
    a.signIn();
    EXPECT_EQ(a.cloud->getFloat("egg"), 99);  // kept, but as old as a default
    a.cloud->setFloat("egg", 5);
    a.cloud->save();
    a.settle();
    TempDir other;
    Install b(other.path(), folder.path());
    b.signIn();
    EXPECT_EQ(b.cloud->getFloat("egg"), 5);
}

}  // namespace
