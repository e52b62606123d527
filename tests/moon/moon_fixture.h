#pragma once
// The real loading, farm and moon scenes on an engine of their own: an in-memory store that keeps
// what each frame commits, a fake device and a virtual clock of 61 frames per second; a cloud
// save and the network clock on request.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "../frontend/run_binary.h"
#include "../game/game_fixture.h"
#include "farm/auto_egg.h"
#include "moon/moon_auto_egg.h"
#include "persistence/cloud_variables.h"
#include "persistence/time_cal.h"
#include "platform/cloud_service.h"
#include "platform/device.h"

namespace moontest {

namespace k = core::keys;

// What a kill would leave: the store as of its last commit.
class CommittingStore : public platform::MemoryPrefStore {
public:
    platform::PrefValues committed;
    int commits = 0;
    void commit() override {
        committed = values_;
        ++commits;
    }
};

class MoonFixture : public gametest::GameFixture<CommittingStore> {
public:
    testing_support::TempDir dir;
    std::unique_ptr<platform::CloudService> cloud;
    std::unique_ptr<persistence::TimeCal> clock;

    MoonFixture() {
        eng->onEndOfFrame = [this] { store.commit(); };
    }
    ~MoonFixture() {
        if (cloud) cloud->shutdown();
        eng.reset();
    }

    // A cloud save over a folder of its own, as the game runs it.
    platform::CloudService& withCloud() {
        platform::CloudService::Config c;
        c.cloudDir = dir.path() + "/cloud";
        c.localPath = dir.path() + "/cloud-local.json";
        c.utcNow = [this] { return device.utcNowSeconds(); };
        c.reachable = [this] { return device.reachable(); };
        c.post = [this](std::function<void()> fn) { eng->post(std::move(fn)); };
        c.log = [this](const std::string& l) { device.log(l); };
        cloud = std::make_unique<platform::CloudService>(std::move(c));
        persistence::CloudVariables::declareAll(*cloud);
        cloud->openLocalCopy();
        services.cloud = cloud.get();
        return *cloud;
    }
    // The network clock, read from the device's fixed UTC time (no server is asked).
    persistence::TimeCal& withClock(persistence::UtcTime now) {
        device.setFixedUtc(static_cast<double>(now.ms) / 1000.0);
        clock = std::make_unique<persistence::TimeCal>(device, settings);
        services.clock = clock.get();
        return *clock;
    }
    // Lets the cloud's file work finish and hands its results to the main thread.
    void settle() {
        for (int i = 0; i < 20 && cloud; ++i) {
            while (cloud->busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng->flushEvents();
            if (!cloud->busy()) return;
        }
    }
    // Runs frames until the scene of that index has started, at most `limit` seconds.
    bool reach(int index, double limit = 10) {
        for (double t = 0; t < limit; t += kFrame) {
            frames(1);
            settle();
            if (sceneIndex() == index && eng->scene()->components().front()->started) return true;
        }
        return false;
    }

    // Enters the moon scene and runs its first frame (start-up and the first refresh).
    moon::MoonAutoEgg& enter() {
        enterScene(core::scenes::kMoon);
        return moon();
    }
    moon::MoonAutoEgg& moon() { return component<moon::MoonAutoEgg>(); }
    template <class C>
    C& component() {
        C* c = eng->scene()->component<C>();
        if (!c) throw std::runtime_error("no such component in this scene");
        return *c;
    }
    int sceneIndex() { return eng->scene() ? eng->scene()->index() : -1; }

    void press(const std::string& handler) { pressOn("MoonAutoEgg", handler); }
    void pressOn(const std::string& component, const std::string& handler) {
        ASSERT_TRUE(eng->scene()->invoke(component + "." + handler)) << handler;
    }
};

}  // namespace moontest
