// The cloud save on each of its stores: a folder, and a real WebDAV server (Apache with mod_dav).
// The same scenarios run on both where they apply; what only a server can do (refuse a password,
// a certificate, go away, answer without end, answer slowly) runs on the server alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "cloud_install.h"
#include "http_stub.h"
#include "platform/cloud_document.h"
#include "platform/cloud_folder_store.h"
#include "platform/cloud_webdav_store.h"
#include "webdav_server.h"

namespace {

namespace fs = std::filesystem;
using platform::CloudDocument;
using platform::CloudProblem;
using platform::CloudService;
using platform::CloudStore;
using platform::WebDavOptions;
using platform::WebDavStore;
using testing_support::Install;
using testing_support::TempDir;
using testing_support::WebDavServer;

using StoreMaker = std::function<std::unique_ptr<CloudStore>()>;

// The kinds the parser expects. A document that gives egg as a string contradicts this table,
// which is what makes the hostile document below unacceptable.
const std::map<std::string, platform::CloudType> kTypes = {
    {"egg", platform::CloudType::Float},
    {"dil", platform::CloudType::Int},
    {"timeWorld", platform::CloudType::String}};

// Uses EXPECT because gtest's ASSERT macros need a function that returns void, so after a parse
// error the caller goes on with whatever was read. The message is cut to 200 characters since a
// document may be about a megabyte long.
CloudDocument parsed(const std::string& text) {
    auto p = platform::parseCloudDocument(text, kTypes);
    EXPECT_TRUE(p.ok) << p.error << "\n" << text.substr(0, 200);
    return p.doc;
}

// The server's certificate is accepted through caFile. Without it the connection is refused, as
// the noCa case further down relies on.
WebDavOptions serverOptions(const WebDavServer& server) {
    WebDavOptions o;
    o.url = server.url();
    o.user = WebDavServer::kUser;
    o.password = WebDavServer::kPassword;
    o.caFile = server.caFile();
    return o;
}

// A store and the folder on disk that holds its document.
class Backend {
public:
    // Stores and test code reach the same document by two routes: the store from maker() as the
    // game would, and folder() directly on disk. Both must point to the same place for the
    // comparisons to mean anything.
    virtual ~Backend() = default;
    virtual StoreMaker maker() = 0;
    virtual std::string folder() = 0;
    // Puts a document there as another program would.
    virtual void plant(const std::string& text) {
        // No save may have happened yet, so the folder need not exist.
        fs::create_directories(folder());
        std::ofstream(document(), std::ios::binary) << text;
    }
    std::string document() { return folder() + "/" + CloudService::kDocumentName; }
};

class FolderBackend : public Backend {
public:
    StoreMaker maker() override {
        // Copies the path, not the backend, but the directory itself lives as long as dir_. The
        // backend must therefore outlive the stores made from it.
        return [dir = folder()] {
            return std::make_unique<platform::FolderStore>(dir, CloudService::kDocumentName);
        };
    }
    // A subfolder that nobody creates beforehand, so the first save has to make it.
    std::string folder() override { return dir_.path() + "/cloud"; }

private:
    TempDir dir_;
};

class DavBackend : public Backend {
public:
    StoreMaker maker() override {
        // The options are copied into the maker, and each call builds a store of its own, so two
        // devices share the server and nothing in memory.
        return [o = serverOptions(server)] {
            return std::make_unique<WebDavStore>(o, CloudService::kDocumentName);
        };
    }
    std::string folder() override { return server.folder(); }
    void plant(const std::string& text) override {
        Backend::plant(text);
        // Apache's workers must be able to move it aside.
        if (::geteuid() == 0) {
            // A file planted by root belongs to root, and the server's workers run under another
            // account. An ordinary user could not give files away, so this is done for root alone.
            std::string cmd = "chown -R nobody:nogroup " + folder();
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
    }
    WebDavServer server;
};

// Any name other than "webdav" gives the folder.
std::unique_ptr<Backend> makeBackend(const std::string& name) {
    if (name == "webdav") return std::make_unique<DavBackend>();
    return std::make_unique<FolderBackend>();
}

// Runs each scenario once per store. A device is an Install with a data folder of its own, and
// devices made in one test meet in the shared backend. They are local to the test body, so they
// are gone before the backend is.
class CloudBackends : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { backend = makeBackend(GetParam()); }
    std::unique_ptr<Install> device(const TempDir& data) {
        return std::make_unique<Install>(data.path(), backend->folder(), nullptr, backend->maker());
    }
    std::unique_ptr<Backend> backend;
};

TEST_P(CloudBackends, TheFirstSaveCreatesTheDocumentAndSaysSoOnceItIsThere) {
    TempDir data;
    auto a = device(data);
    a->signIn();
    a->cloud->setFloat("egg", 5);
    // Starts false, so a callback that never comes fails the test. The file is looked for inside
    // the callback, because success may not be reported before the document is there.
    bool reached = false;
    a->cloud->save([&](const CloudService::SaveResult& r) {
        reached = r.reachedCloud && fs::exists(backend->document());
    });
    a->settle();
    EXPECT_TRUE(reached);
    EXPECT_EQ(
        std::get<float>(parsed(testing_support::slurp(backend->document())).variables["egg"].value),
        5);
    EXPECT_EQ(a->cloud->problem(), CloudProblem::None);
}

// The newest write wins, not the largest number: B lowers egg from 100 to 50, and A, which still
// holds 100, must take the 50 when it saves dil. Merging goes variable by variable, so timeWorld
// survives although B never set it.
TEST_P(CloudBackends, TwoDevicesInTurnEndWithTheNewestValueOfEachVariable) {
    TempDir dataA, dataB;
    auto a = device(dataA), b = device(dataB);
    a->signIn();
    a->cloud->setFloat("egg", 100);
    a->cloud->setString("timeWorld", "A's save");
    a->cloud->save();
    a->settle();
    b->signIn();  // loads A's save
    EXPECT_EQ(b->cloud->getFloat("egg"), 100);
    b->cloud->setFloat("egg", 50);
    b->cloud->save();
    b->settle();
    a->cloud->setInt("dil", 1);
    a->cloud->save();  // merges B's egg in
    a->settle();
    b->cloud->load();
    b->settle();
    for (auto* d : {a.get(), b.get()}) {
        EXPECT_EQ(d->cloud->getFloat("egg"), 50);
        EXPECT_EQ(d->cloud->getInt("dil"), 1);
        EXPECT_EQ(d->cloud->getString("timeWorld"), "A's save");
    }
}

// A hostile document and one past the size cap (which the server's answer is cut at) are both
// refused whole: local progress stays, and the next save keeps them aside.
TEST_P(CloudBackends, ARefusedDocumentIsKeptAsideAndLocalProgressStays) {
    const std::string hostile =
        R"({"format":"eggfarm-cloud","version":1,"variables":{"egg":{"type":"string","value":"x","set":9}}})";
    // The padding alone is as long as the cap, so the whole text is certain to exceed it.
    const std::string huge = "{\"format\":\"eggfarm-cloud\",\"pad\":\"" +
                             std::string(platform::cloud_limits::kMaxDocumentBytes, 'x') + "\"}";
    for (const std::string* text : {&hostile, &huge}) {
        SCOPED_TRACE(text->size());
        // A new backend for each text, so that the file set aside is number 1 both times.
        backend = makeBackend(GetParam());
        backend->plant(*text);
        TempDir data;
        auto a = device(data);
        // Set before signing in, so there is local progress that the refused document could have
        // overwritten.
        a->cloud->setFloat("egg", 12);
        a->signIn();
        EXPECT_EQ(a->cloud->getFloat("egg"), 12);
        EXPECT_EQ(a->cloud->problem(), CloudProblem::DocumentRefused);
        EXPECT_TRUE(a->logged("is refused"));
        EXPECT_EQ(testing_support::slurp(backend->document()), *text);  // loading never moves it

        a->cloud->save();
        a->settle();
        // The save moves the refused document aside byte for byte and then writes a new one from
        // the local values.
        EXPECT_EQ(testing_support::slurp(backend->document() + ".rejected-1"), *text);
        EXPECT_EQ(std::get<float>(
                      parsed(testing_support::slurp(backend->document())).variables["egg"].value),
                  12);
    }
}

// Two devices saving as fast as they can for a minute (EGGFARM_CLOUD_MINUTE seconds), each its
// own variable and one they share, then quitting (the final save). Nothing of either is lost:
// each own variable ends with its last value, the shared one with the write stamped last.
TEST_P(CloudBackends, TwoDevicesSavingAtOnceForAMinuteLoseNoNewestValue) {
    // The time must be long enough for both devices to save at least once, or the check for their
    // variables below fails.
    double seconds = 60;
    if (const char* s = std::getenv("EGGFARM_CLOUD_MINUTE")) seconds = std::atof(s);
    TempDir dataA, dataB;
    auto a = device(dataA), b = device(dataB);
    // Counts a device's rounds and is also the last value it wrote. Its thread alone changes it,
    // and the test reads it after the join.
    struct Last {
        int n = 0;
    } lastA, lastB;
    // Runs on a thread of its own with its own device, so the two players meet in the backend's
    // document and nowhere else.
    auto play = [seconds](Install& d, bool isA, Last& last, unsigned seed) {
        std::minstd_rand rng(seed);
        d.signIn();
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            ++last.n;
            if (isA)
                d.cloud->setFloat("egg", static_cast<float>(last.n));
            else
                d.cloud->setInt("dil", last.n);
            d.cloud->setString("timeWorld", (isA ? "A" : "B") + std::to_string(last.n));
            // The device's clock is moved by hand, so writes of a later round carry a later stamp.
            d.utc += 0.01;
            d.cloud->save();
            d.settle();
            // Pauses of 0 to 39 ms from two different seeds keep the devices from falling into
            // step, so their saves overlap in varying ways.
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 40));
        }
        d.cloud->flush();  // the quit
        d.settle();
    };
    // std::thread copies its arguments. std::ref passes the device and the counter themselves,
    // without which the counts would not come back.
    std::thread ta(play, std::ref(*a), true, std::ref(lastA), 1u);
    std::thread tb(play, std::ref(*b), false, std::ref(lastB), 2u);
    ta.join();
    tb.join();

    CloudDocument cloud = parsed(testing_support::slurp(backend->document()));
    // Stops here if a variable is absent: operator[] below would quietly insert an empty one and
    // hide the cause.
    ASSERT_TRUE(cloud.variables.count("egg") && cloud.variables.count("dil"))
        << testing_support::slurp(backend->document()) << "\nA: " << a->log.size()
        << " log lines\nB: " << b->log.size();
    EXPECT_EQ(std::get<float>(cloud.variables["egg"].value), static_cast<float>(lastA.n));
    EXPECT_EQ(std::get<int32_t>(cloud.variables["dil"].value), lastB.n);
    // The shared one: the later of the two devices' own last writes.
    CloudDocument copyA = parsed(testing_support::slurp(a->localPath));
    // A device's own file may already hold the other's write after a merge. Taking the later stamp
    // of both files still finds the newest write.
    CloudDocument copyB = parsed(testing_support::slurp(b->localPath));
    const auto& mineA = copyA.variables["timeWorld"];
    const auto& mineB = copyB.variables["timeWorld"];
    const auto& newest = mineA.setAtMs >= mineB.setAtMs ? mineA : mineB;
    EXPECT_EQ(cloud.variables["timeWorld"].value, newest.value);
    // Printed for information, not checked: how often the devices collide depends on the machine.
    auto sa = a->cloud->stats(), sb = b->cloud->stats();
    std::printf(
        "concurrent %s, %.0f s: saves A %d B %d; passes %d; writes %d; conflicts (412/423) "
        "%d; passes that locked for a weak tag %d; lost updates healed by a later pass %d; failed "
        "passes %d\n",
        GetParam().c_str(), seconds, lastA.n, lastB.n, sa.passes + sb.passes, sa.writes + sb.writes,
        sa.conflicts + sb.conflicts, sa.locked + sb.locked, sa.healed + sb.healed,
        sa.failures + sb.failures);
}

// The parameter itself becomes part of the test name, so a new store's name must consist of
// characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Stores, CloudBackends, testing::Values("folder", "webdav"),
                         [](const auto& info) { return info.param; });

// ---------------------------------------------------------------- the server alone

bool anyLogHas(Install& d, const std::string& part) {
    return d.logged(part);
}

// Passes an empty folder because the store comes from the maker and talks to the server.
std::unique_ptr<Install> davDevice(const TempDir& data, WebDavOptions o) {
    return std::make_unique<Install>(data.path(), "", nullptr, [o] {
        return std::make_unique<WebDavStore>(o, CloudService::kDocumentName);
    });
}

TEST(WebDavCloud, WhatTheServerRefusesReachesThePlayerAndNothingIsLost) {
    WebDavServer server;
    struct Case {
        const char* what;
        WebDavOptions options;
        CloudProblem problem;
    };
    WebDavOptions wrongPassword = serverOptions(server), noCa = serverOptions(server);
    wrongPassword.password = "not-it";
    noCa.caFile.clear();
    for (const Case& c :
         {Case{"wrong password", wrongPassword, CloudProblem::WrongPassword},
          Case{"certificate not trusted", noCa, CloudProblem::CertificateRefused}}) {
        SCOPED_TRACE(c.what);
        TempDir data;
        auto a = davDevice(data, c.options);
        a->signIn();
        // Signing in failed, yet setting and saving below must still work on the device.
        EXPECT_FALSE(a->cloud->isInitialized());
        EXPECT_EQ(a->cloud->problem(), c.problem);
        a->cloud->setFloat("egg", 77);
        a->cloud->save();
        a->settle();
        EXPECT_FALSE(anyLogHas(*a, WebDavServer::kPassword));
        a->cloud.reset();  // the player fixes the setting and starts again
        // Has to be replaced before open(), which builds the new service on the same data folder
        // with the corrected options.
        a->makeStore = [o = serverOptions(server)] {
            return std::make_unique<WebDavStore>(o, CloudService::kDocumentName);
        };
        a->open();
        // Read before signing in, so the 77 can only come from the device's own file.
        EXPECT_EQ(a->cloud->getFloat("egg"), 77);  // kept on the device meanwhile
        a->signIn();
        a->cloud->save();
        a->settle();
        EXPECT_EQ(a->cloud->problem(), CloudProblem::None);
    }
    // A device with an empty data folder: its 77 must have come from the server.
    TempDir other;
    auto b = davDevice(other, serverOptions(server));
    b->signIn();
    EXPECT_EQ(b->cloud->getFloat("egg"), 77);
}

TEST(WebDavCloud, AServerDownMidSessionCatchesUpWhenItIsBack) {
    WebDavServer server;
    TempDir data;
    WebDavOptions o = serverOptions(server);
    // Limits how long a save waits for a server that is gone.
    o.connectSeconds = 2;
    auto a = davDevice(data, o);
    a->signIn();
    a->cloud->setFloat("egg", 1);
    a->cloud->save();
    a->settle();
    server.stop();
    a->cloud->setFloat("egg", 2);
    a->cloud->setInt("dil", 1);
    // Starts true, so the test passes only if the callback comes and reports the failure.
    bool reached = true;
    a->cloud->save([&](const CloudService::SaveResult& r) { reached = r.reachedCloud; });
    a->settle();
    EXPECT_FALSE(reached);
    EXPECT_EQ(a->cloud->problem(), CloudProblem::Unreachable);
    EXPECT_TRUE(a->logged("cloud: "));
    server.start();
    // Sends what was set during the outage as well. The device keeps its options, so the server
    // has to come back at the same address.
    a->cloud->save();
    a->settle();
    EXPECT_EQ(a->cloud->problem(), CloudProblem::None);
    CloudDocument doc =
        parsed(testing_support::slurp(server.folder() + "/" + CloudService::kDocumentName));
    EXPECT_EQ(std::get<float>(doc.variables["egg"].value), 2);
    EXPECT_EQ(std::get<int32_t>(doc.variables["dil"].value), 1);
}

// An answer that never ends is cut at the document's size cap, as a file that large is.
TEST(WebDavCloud, AnEndlessAnswerIsCutAtTheSizeCap) {
    testing_support::HttpStub stub({.endlessGet = true});
    TempDir data;
    WebDavOptions o;
    o.url = stub.url();
    auto a = davDevice(data, o);
    auto started = std::chrono::steady_clock::now();
    a->signIn();
    // The limit is 1 MiB, 1024 * 1024 bytes.
    EXPECT_TRUE(a->logged("longer than 1048576 bytes"));
    EXPECT_EQ(a->cloud->problem(), CloudProblem::DocumentRefused);
    // Allows 16 MiB, far more than the cap, because the stub can have sent data that sits in
    // network buffers and was never read by the store.
    EXPECT_LT(stub.bytesSent(), 16ll << 20);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(WebDavCloud, TheSettingsRefuseAPlainLinkAndAPasswordFileOthersMayRead) {
    // A link is refused for a scheme other than https, for a user and password inside it, or for
    // having no host. Plain http passes for the loopback address in the accepted list, but not for
    // its neighbour here.
    for (const char* url : {"http://example.com/dav/", "ftp://127.0.0.1/", "https://user:pw@host/",
                            "https://", "http://127.0.0.2/"})
        EXPECT_NE(platform::cloudUrlProblem(url), "") << url;
    for (const char* url : {"https://cloud.example.com/remote.php/dav/files/me/eggfarm",
                            "http://127.0.0.1:8080/save/"})
        EXPECT_EQ(platform::cloudUrlProblem(url), "") << url;

    TempDir dir;
    std::string file = dir.path() + "/pw";
    std::ofstream(file) << "hunter2\n";
    std::string password, error;
    ::chmod(file.c_str(), 0644);
    // Mode 0644 lets the group and others read the file. The content is the same in both attempts,
    // so the mode alone decides.
    EXPECT_FALSE(platform::readPasswordFile(file, password, error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos);
    ::chmod(file.c_str(), 0600);
    EXPECT_TRUE(platform::readPasswordFile(file, password, error)) << error;
    // The line break at the end of the file is not part of the password.
    EXPECT_EQ(password, "hunter2");
    EXPECT_FALSE(platform::readPasswordFile(dir.path(), password, error));
}

}  // namespace
