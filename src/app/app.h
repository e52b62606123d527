#pragma once
// The running game without its window: settings, device, store, services and the engine.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/engine.h"
#include "persistence/time_cal.h"
#include "platform/device.h"
#include "platform/settings.h"

namespace platform {
class CloudService;
class CloudStore;
class SqlitePrefStore;
}  // namespace platform

namespace game {
struct Balances;
}

namespace app {

struct Options {
    std::optional<std::string> configFile;
    std::optional<std::string> dataDir;
    std::optional<std::string> cloudDir;
    std::optional<double> utc;                  // seconds since 1970, from --utc
    std::optional<std::string> timeServer;      // HOST:PORT
    std::optional<std::string> balanceDir;      // --balance: another set of balance files
    std::optional<uint32_t> seed;               // the device's random source; none: a random one
    int screenWidth = 540, screenHeight = 960;  // the offscreen output (--screen)
    bool headless = false;
    bool dev = false;
    // The save lives in memory only: a run that throws its save away (the autoplay) does not
    // write every frame's changes to disk.
    bool saveInMemory = false;
    // Appends "try DIGEST" before each commit and "ok" after a successful one (the kill test).
    std::optional<std::string> commitJournal;
    std::string assetsDir;
    // Reads the network clock here instead of from the daytime server (a browser asks its page's
    // own server); given the settings' timeout in seconds.
    std::function<persistence::TimeCal::Reading(double)> clockSource;
    // False where a cloud folder means nothing (a browser): the cloud stays signed out.
    bool cloudFolder = true;
};

class App {
public:
    explicit App(Options options);
    ~App();
    // Reads the settings, opens the save and enters the loading scene; false with error() set.
    bool boot();
    const std::string& error() const { return error_; }

    void frame(double realDelta);
    // Headless: the virtual clock stands still while a network-clock query runs (each is bounded
    // by its timeout), so its reading reaches the game on the next frame, as on a real device.
    void awaitClockReading();
    void pause(bool paused);
    void quit();
    // Commits the store's changes (and notes them in the commit journal, if there is one).
    void commit();
    void commitFrame();
    // Why progress made in this run is not on disk; empty when everything is saved.
    std::string unsavedError() const;

    engine::Engine& engine() { return *engine_; }
    platform::BasicDevice& device() { return *device_; }
    platform::PrefStore& store() { return *store_; }
    core::Services& services() { return *services_; }
    const platform::Settings& settings() const { return settings_; }
    const Options& options() const { return options_; }
    const game::Balances& balances() const { return *balances_; }
    // The simulated ad network, whose test ad the window draws and routes input to.
    platform::AdSdk* ads() { return ads_.get(); }
    // Extra members of the headless dump ("cloud", "ads"), added by the services that own them.
    std::map<std::string, std::function<nlohmann::json()>> dumpSections;
    // Virtual real time for the headless driver; the window advances it from the wall clock.
    double clock = 0;

private:
    bool loadBalances();
    bool openStore();
    void startAds();
    void recordSounds();
    bool makeCloudStore(std::unique_ptr<platform::CloudStore>& store);
    void startClockAndCloud(std::unique_ptr<platform::CloudStore> store);
    void flushCloud();
    void showSaveState();

    Options options_;
    platform::Settings settings_;
    std::unique_ptr<platform::BasicDevice> device_;
    std::unique_ptr<platform::PrefStore> store_;
    platform::SqlitePrefStore* disk_ = nullptr;  // store_ itself
    std::unique_ptr<core::Services> services_;
    std::unique_ptr<game::Balances> balances_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<platform::AdSdk> ads_;
    std::unique_ptr<persistence::TimeCal> timeCal_;
    std::unique_ptr<platform::CloudService> cloud_;
    std::unique_ptr<core::SoundCues> recordedSounds_;
    std::string error_;
    int journalFd_ = -1;
    uint64_t checkedTree_ = 0;  // the scene tree the save state was last shown in
    bool showedFailing_ = false;
};

// The assets folder: $EGGFARM_ASSETS, else the installed place at a fixed path from the binary's
// folder (../share/eggfarm) or assets/ beside it. dir is empty when none holds the scenes; tried
// lists where it looked.
struct AssetsLookup {
    std::string dir;
    std::vector<std::string> tried;
    bool fromEnv = false;
    std::string error() const;
};
AssetsLookup findAssetsDir(const char* argv0);
std::map<int, std::string> sceneFiles(const std::string& assetsDir);
// "2026-12-23T10:00:00Z" (the Z or +00:00 optional) to seconds since 1970 (--utc).
std::optional<double> parseUtc(const std::string& text);
// "WIDTHxHEIGHT", each from 200 to 4000 (--screen); false leaves w and h alone.
bool parseScreen(const std::string& text, int& w, int& h);

}  // namespace app
