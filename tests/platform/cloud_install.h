#pragma once
// One installation of the game's cloud service for tests, on the test's own main thread.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud_service.h"

namespace testing_support {

using platform::CloudService;

// One installation of the game: its own data folder, a main-thread queue the test drains, a
// switchable network and a clock of its own.
struct Install {
    std::string localPath;
    std::string cloudDir;
    bool online = true;
    double utc = 1'700'000'000;
    std::vector<std::string> log;
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    std::unique_ptr<CloudService> cloud;

    std::function<std::string(const platform::CloudDocument&)> vet;
    // Where the document lives; none: the folder cloudDir.
    std::function<std::unique_ptr<platform::CloudStore>()> makeStore;

    Install(const std::string& dataDir, const std::string& cloudFolder,
            std::function<std::string(const platform::CloudDocument&)> vetDoc = {},
            std::function<std::unique_ptr<platform::CloudStore>()> store = {})
        : localPath(dataDir + "/cloud-local.json"),
          cloudDir(cloudFolder),
          vet(std::move(vetDoc)),
          makeStore(std::move(store)) {
        open();
    }
    void open() {
        CloudService::Config c;
        if (makeStore) c.store = makeStore();
        c.cloudDir = cloudDir;
        c.localPath = localPath;
        c.utcNow = [this] { return utc; };
        c.reachable = [this] { return online; };
        c.post = [this](std::function<void()> fn) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(fn));
        };
        c.log = [this](const std::string& l) {
            std::lock_guard lock(mutex);
            log.push_back(l);
        };
        c.vet = vet;
        cloud = std::make_unique<CloudService>(std::move(c));
        cloud->declare("egg", 0.0f);
        cloud->declare("dil", int32_t{0});
        cloud->declare("timeWorld", std::string("0"));
        cloud->openLocalCopy();
    }
    // Waits for the file work and runs what it handed back, until nothing is left.
    void settle() {
        for (int round = 0; round < 1000; ++round) {
            while (cloud->busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::vector<std::function<void()>> run;
            {
                std::lock_guard lock(mutex);
                run.swap(posted);
            }
            if (run.empty()) return;
            for (auto& fn : run) fn();
        }
    }
    void signIn() {
        cloud->initialize({});
        settle();
    }
    bool logged(const std::string& part) {
        std::lock_guard lock(mutex);
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace testing_support
