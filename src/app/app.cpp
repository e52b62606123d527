#include "app/app.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/threading.h>
#endif

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "ads/tarsa_ads.h"
#include "app/recorded_cues.h"
#include "core/stage_id.h"
#include "game/balances.h"
#include "game/registry.h"
#include "game/value_limits.h"
#include "i18n/texts.h"
#include "persistence/cloud_dump.h"
#include "persistence/cloud_variables.h"
#include "persistence/time_cal.h"
#include "persistence/value_rules.h"
#include "platform/ad_sdk.h"
#include "platform/cloud_service.h"
#include "platform/cloud_webdav_store.h"
#include "platform/sqlite_pref_store.h"
#include "platform/store_digest.h"

namespace app {

namespace fs = std::filesystem;

AssetsLookup findAssetsDir(const char* argv0) {
    AssetsLookup found;
    if (const char* env = std::getenv("EGGFARM_ASSETS"); env && *env) {
        found.tried.push_back(env);
        found.fromEnv = true;
    } else {
        std::error_code ec;
        fs::path exe = fs::canonical("/proc/self/exe", ec);
        if (ec && argv0) exe = fs::absolute(argv0, ec);
        fs::path bin = exe.parent_path();
        // Installed, the assets lie at a fixed path from the binary's folder
        // (bin/../share/eggfarm), wherever the prefix is. A build folder keeps them beside the
        // binary.
        for (const fs::path& p : {bin / EGGFARM_INSTALLED_ASSETS, bin / "assets"})
            found.tried.push_back(p.lexically_normal().string());
    }
    for (const auto& dir : found.tried) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(dir) / "scenes" / "farm.json", ec)) {
            found.dir = dir;
            break;
        }
    }
    return found;
}

std::string AssetsLookup::error() const {
    std::string text = "cannot find the game's assets (scenes/farm.json) in";
    text += fromEnv ? " EGGFARM_ASSETS:" : ":";
    for (const auto& dir : tried) text += "\n  " + dir;
    if (!fromEnv) text += "\nInstall the game again, or point EGGFARM_ASSETS at its assets folder.";
    return text;
}

// "2026-12-23T10:00:00Z" (the Z or +00:00 optional) to seconds since 1970.
std::optional<double> parseUtc(const std::string& text) {
    std::tm tm{};
    int y, mo, d, h = 0, mi = 0;
    double s = 0;
    char tail[16] = "";
    int n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf%15s", &y, &mo, &d, &h, &mi, &s, tail);
    if (n < 3) return std::nullopt;
    std::string z = tail;
    if (!(z.empty() || z == "Z" || z == "+00:00")) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s >= 61)
        return std::nullopt;
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    return static_cast<double>(timegm(&tm)) + s;
}

// Digits only; a number too long for an int is refused, never wrapped.
bool parseScreen(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    const char* end = text.data() + text.size();
    auto first = std::from_chars(text.data(), end, a);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != 'x') return false;
    auto second = std::from_chars(first.ptr + 1, end, b);
    if (second.ec != std::errc() || second.ptr != end) return false;
    if (a < 200 || a > 4000 || b < 200 || b > 4000) return false;
    w = a, h = b;
    return true;
}

std::map<int, std::string> sceneFiles(const std::string& assetsDir) {
    return {{core::scenes::kLoading, assetsDir + "/scenes/loading.json"},
            {core::scenes::kFarm, assetsDir + "/scenes/farm.json"},
            {core::scenes::kMoon, assetsDir + "/scenes/moon.json"}};
}

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
    // Background work stops first: it posts to the engine. The cloud itself outlives the scenes,
    // whose controllers unsubscribe from it as they go.
    if (timeCal_) timeCal_->shutdown();
    if (cloud_) cloud_->shutdown();
    engine_.reset();
    if (store_) commit();
    if (journalFd_ >= 0) ::close(journalFd_);
}

bool App::boot() {
    auto loaded = platform::loadSettings(options_.configFile);
    if (!loaded.errors.empty()) {
        error_ = "bad settings:";
        for (const auto& e : loaded.errors) error_ += "\n  " + e;
        return false;
    }
    settings_ = loaded.settings;
    // An empty folder given on purpose must not quietly mean the real default save.
    for (const auto& [name, dir] :
         {std::pair{"--data-dir", options_.dataDir}, std::pair{"--cloud-dir", options_.cloudDir}})
        if (dir && dir->empty()) {
            error_ = std::string(name) + " must name a folder";
            return false;
        }
    if (options_.dataDir) settings_.dataDir = *options_.dataDir;
    if (settings_.dataDir.empty()) settings_.dataDir = platform::defaultDataDir();
    if (options_.cloudDir) settings_.cloudDir = *options_.cloudDir;
    if (settings_.cloudDir.empty()) settings_.cloudDir = settings_.dataDir + "/cloud";
    if (options_.balanceDir) settings_.balanceDir = *options_.balanceDir;
    if (settings_.balanceDir.empty()) settings_.balanceDir = options_.assetsDir + "/balance";
    if (!loadBalances()) return false;
    if (options_.timeServer) {
        const std::string& hp = *options_.timeServer;
        auto colon = hp.rfind(':');
        int port = 0;
        if (colon != std::string::npos) {
            auto [end, ec] = std::from_chars(hp.data() + colon + 1, hp.data() + hp.size(), port);
            if (ec != std::errc() || end != hp.data() + hp.size()) port = 0;
        }
        if (colon == 0 || colon == std::string::npos || port < 1 || port > 65535) {
            error_ = "--time-server must be HOST:PORT, got '" + hp + "'";
            return false;
        }
        settings_.timeServerHost = hp.substr(0, colon);
        settings_.timeServerPort = port;
    }

    device_ = std::make_unique<platform::BasicDevice>(
        [this] { return clock; }, options_.seed.value_or(std::random_device{}()));
    if (options_.utc) device_->setFixedUtc(options_.utc);
    if (options_.headless) device_->setReachable(true);

    if (!openStore()) return false;
    if (options_.commitJournal) {
        journalFd_ = ::open(options_.commitJournal->c_str(),
                            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (journalFd_ < 0) {
            error_ = "cannot open the commit journal '" + *options_.commitJournal + "'";
            return false;
        }
    }
    if (persistence::repairStore(*store_, game::valueLimits(*balances_),
                                 [this](const std::string& line) { device_->log(line); }))
        commit();

    services_.reset(
        new core::Services{*store_, *device_, settings_, false, nullptr, nullptr, nullptr, {}});
    services_->dev = options_.dev;
    engine_ = std::make_unique<engine::Engine>(
        sceneFiles(options_.assetsDir), game::makeComponentFactory(*services_, *balances_),
        [this](const std::string& line) { device_->log(line); });
    engine_->onEndOfFrame = [this] {
        commitFrame();
        showSaveState();
    };
    const auto& sa = settings_.safeArea;
    engine_->setScreenSize(options_.screenWidth, options_.screenHeight);
    engine_->setSafeArea({static_cast<float>(sa[0]), static_cast<float>(sa[1]),
                          static_cast<float>(sa[2]), static_cast<float>(sa[3])});
    std::unique_ptr<platform::CloudStore> cloudStore;
    if (!makeCloudStore(cloudStore)) return false;
    startAds();
    startClockAndCloud(std::move(cloudStore));
    if (options_.headless) recordSounds();
    if (!engine_->enterScene(core::scenes::kLoading)) {
        error_ = "the loading scene does not start:";
        for (const auto& l : device_->allLog()) error_ += "\n  " + l;
        return false;
    }
    return true;
}

bool App::openStore() {
    if (options_.saveInMemory) {
        store_ = std::make_unique<platform::MemoryPrefStore>();
        return true;
    }
    auto opened = platform::SqlitePrefStore::open(settings_.dataDir);
    for (const auto& n : opened.notices) {
        std::cerr << "eggfarm: " << n << "\n";
        device_->log(n);
    }
    if (!opened.store) {
        error_ = opened.error;
        return false;
    }
    opened.store->setLog([this](const std::string& line) { device_->log(line); });
    disk_ = opened.store.get();
    store_ = std::move(opened.store);
    return true;
}

// A bad balance or text file stops the start: a game priced by half a table would mislead its
// designer, and a label without its text its player.
bool App::loadBalances() {
    game::BalancesLoad load = game::loadBalances(settings_.balanceDir, options_.assetsDir);
    if (!load.balances) {
        error_ = "the balance in " + settings_.balanceDir + " or the texts do not load:";
        for (const auto& e : load.errors) error_ += "\n  " + e;
        return false;
    }
    balances_ = std::make_unique<game::Balances>(std::move(*load.balances));
    return true;
}

// Headless runs list the sound effects the game played in the dump.
void App::recordSounds() {
    auto recorder = std::make_unique<RecordedCues>();
    RecordedCues* r = recorder.get();
    services_->sounds = r;
    recordedSounds_ = std::move(recorder);
    dumpSections["sounds"] = [r] {
        nlohmann::json list = nlohmann::json::array();
        for (core::Cue c : r->take()) list.push_back(core::cueName(c));
        return list;
    };
}

void App::startAds() {
    ads_ = std::make_unique<platform::AdSdk>(
        [this] { return clock; },
        [this](std::function<void()> fn) { engine_->post(std::move(fn)); },
        platform::AdSdk::timingFor(settings_, options_.headless),
        options_.seed.value_or(options_.headless ? 1u : std::random_device{}()));
    ads_->setReachable([this] { return device_->reachable(); });
    services_->ads = ads_.get();
    dumpSections["ads"] = [this] {
        auto* scene = engine_->scene();
        auto* tarsa = scene ? scene->component<ads::TarsaADS>() : nullptr;
        return nlohmann::json{{"initialised", ads_->isInitialized()},
                              {"pending", tarsa ? tarsa->pendingReward() : 0},
                              {"loaded", ads_->loaded()},
                              {"shown", ads_->shown()},
                              {"showing", ads_->view().placement}};
    };
}

// A cloud_url puts the cloud save on that WebDAV server (unless --cloud-dir names a folder).
bool App::makeCloudStore(std::unique_ptr<platform::CloudStore>& store) {
    if (settings_.cloudUrl.empty() || options_.cloudDir) return true;
    platform::WebDavOptions o;
    o.url = settings_.cloudUrl;
    o.user = settings_.cloudUser;
    o.caFile = settings_.cloudCaFile;
    std::string error;
    if (!settings_.cloudPasswordFile.empty() &&
        !platform::readPasswordFile(settings_.cloudPasswordFile, o.password, error)) {
        error_ = "bad settings:\n  setting 'cloud_password_file': " + error;
        return false;
    }
#ifdef __EMSCRIPTEN__
    (void)store;
    error_ = "a WebDAV cloud save is not in the browser build yet";
    return false;
#else
    store = std::make_unique<platform::WebDavStore>(std::move(o),
                                                    platform::CloudService::kDocumentName);
    return true;
#endif
}

void App::startClockAndCloud(std::unique_ptr<platform::CloudStore> store) {
    auto post = [this](std::function<void()> fn) { engine_->post(std::move(fn)); };
    timeCal_ = std::make_unique<persistence::TimeCal>(*device_, settings_, post);
    if (options_.clockSource)
        timeCal_->setSource(
            [this] { return options_.clockSource(settings_.timeServerTimeoutSeconds); });
    services_->clock = timeCal_.get();
    services_->busyProbes.push_back([this] { return timeCal_->busy(); });

    platform::CloudService::Config c;
    c.store = std::move(store);
    c.cloudDir = settings_.cloudDir;
    c.localPath = settings_.dataDir + "/cloud-local.json";
    // Writes are stamped with the network clock once it has answered, not the device's own.
    c.utcNow = [this] { return static_cast<double>(timeCal_->UtcNow().ms) / 1000.0; };
    c.reachable = [this] { return options_.cloudFolder && device_->reachable(); };
    c.post = post;
    c.log = [this](const std::string& line) { device_->log(line); };
    c.vet = [limits = game::valueLimits(*balances_)](const platform::CloudDocument& doc) {
        return persistence::vetCloudDocument(doc, limits);
    };
    cloud_ = std::make_unique<platform::CloudService>(std::move(c));
    persistence::CloudVariables::declareAll(*cloud_);
    cloud_->openLocalCopy();
    services_->cloud = cloud_.get();
    services_->busyProbes.push_back([this] { return cloud_->busy(); });
    dumpSections["cloud"] = [this] { return persistence::cloudDump(*cloud_, settings_); };
}

void App::frame(double realDelta) {
#ifdef __EMSCRIPTEN__
    // A browser's file system lives on the main thread, and the game's threads (the cloud, the
    // save's checkpoints) wait for it to serve their calls: a run of frames that never returns
    // to the browser (a headless script) serves them here.
    emscripten_main_thread_process_queued_calls();
#endif
    if (ads_) ads_->poll();  // the simulated ad network hands its due outcomes to this frame
    engine_->frame(realDelta);
}

void App::awaitClockReading() {
    if (!timeCal_) return;
    auto limit = std::chrono::steady_clock::now() +
                 std::chrono::duration<double>(2 * settings_.timeServerTimeoutSeconds + 1);
    while (timeCal_->busy() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The platform may end the app while it is paused: the cloud save under way is finished first
// (within a bound), and its outcome reaches the game at once.
void App::pause(bool paused) {
    engine_->notifyPause(paused);
    commit();
    if (paused) flushCloud();
}

void App::quit() {
    engine_->notifyQuit();
    commit();
    flushCloud();
}

void App::flushCloud() {
    if (!cloud_) return;
    cloud_->flush();
    engine_->flushEvents();
    commit();
}

// A frame's commit may wait in memory while the save's log is copied back; the kill test's
// journal needs each commit on disk before it says so, so journalled runs commit at once.
void App::commitFrame() {
    if (journalFd_ < 0)
        store_->commitFrame();
    else
        commit();
}

void App::commit() {
    if (journalFd_ < 0) {
        store_->commit();
        return;
    }
    // One write() per line: a kill lands before or after it, never inside.
    std::string line = "try " + std::to_string(platform::digestOf(*store_)) + "\n";
    [[maybe_unused]] auto n = ::write(journalFd_, line.data(), line.size());
    store_->commit();
    if (unsavedError().empty()) n = ::write(journalFd_, "ok\n", 3);
}

std::string App::unsavedError() const {
    return disk_ ? disk_->lastError() : std::string();
}

void App::showSaveState() {
    // One label of the scene, if it has one: up while commits fail, gone with the first success.
    // Every frame asks; while saves succeed on an unchanged scene, nothing is looked up.
    engine::Scene* scene = engine_->scene();
    bool failing = disk_ && !disk_->lastError().empty();
    uint64_t tree = scene ? scene->treeVersion() : 0;
    if (!failing && !showedFailing_ && tree == checkedTree_) return;
    checkedTree_ = tree;
    showedFailing_ = failing;
    engine::Object* label = scene ? scene->find("saveFailed") : nullptr;
    if (!label) return;
    if (label->activeSelf != failing) label->setActive(failing);
    if (auto text = i18n::texts::notSaving.in(store_->getInt(std::string(core::keys::dil.name))))
        label->text = std::string(*text);
}

}  // namespace app
