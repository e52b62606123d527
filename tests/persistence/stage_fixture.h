/*
 * Runs one farm or moon stage by itself, without the real controllers. The rig writes three scene
 * files to a temporary folder, and its engine's factory turns the one component named in them into
 * a stage that lends its fields to a StageSave by pointer. Entering a scene builds the stage and
 * runs one frame. After that, tests move time by running frames, which advance the device clock by
 * the same step, and let cloud work finish by settling. Device, store, cloud and clock are shared
 * through one Services object, which has to be complete before a scene is entered.
 */
#pragma once
// A small stage for the saving, clock and cloud units: a controller that owns its fields and a
// StageSave as the farm and moon controllers do, in a scene with every object the units bind,
// run by the engine on a virtual clock with an in-memory store and a fake device.
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "../frontend/run_binary.h"
#include "core/services.h"
#include "engine/engine.h"
#include "persistence/cloud_variables.h"
#include "persistence/stage_save.h"
#include "persistence/time_cal.h"
#include "platform/cloud_service.h"

namespace stagetest {

namespace k = core::keys;
using persistence::Stage;

// Moments the tests use: the device's UTC clock starts here.
inline const persistence::UtcTime kStart = persistence::utcFromCivil(2026, 12, 23, 10, 0, 0);

class TestStage : public engine::Component {
public:
    // describe() reads stage_ and takes the addresses of the fields, so the save is built in the
    // body, when all members exist. In the initializer list it would run before services_ and
    // stage_ are set, because they are declared last.
    TestStage(core::Services& services, Stage stage) : services_(services), stage_(stage) {
        save = std::make_unique<persistence::StageSave>(services, describe());
    }

    // The fields the units reach: the two currencies with their yields and cycles, and the rest.
    float egg = 0, second = 0, eggmiktar = 0, secondmiktar = 0;
    int32_t cycle = 0, secondCycle = 0;
    int32_t rebirthCarpan = 0, dil = 0, moon = 0, saver = 0;
    bool cloudsave = true;
    // Every other cloud variable of the stage gets a field here.
    std::map<std::string, float> floats;
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::string> strings;
    std::unique_ptr<persistence::StageSave> save;
    engine::Object* usure = nullptr;
    int restarts = 0;

    bool farm() const { return stage_ == Stage::Farm; }

    void bind(engine::Binder& b) override {
        usure = b.object("usure");
        save->bind(b, *this);
    }
    void registerHandlers(engine::HandlerTable& t) override { save->registerHandlers(t, type); }
    void start() override {
        core::Prefs p = services_.prefs();
        rebirthCarpan = p.getInt(k::reb);
        // A stored 0, which is also what an empty store gives, becomes 1 both in the field and in
        // the store.
        if (rebirthCarpan == 0) p.setInt(k::reb, rebirthCarpan = 1);
        if (farm()) save->CloudSave();
        save->startBaglantiDongusu();
        saver = p.getInt(k::saver);
        // Only a stored 1 means on. Any other value, including 0, overrides the field's initial
        // true, and exactly one of the two buttons is shown.
        cloudsave = saver == 1;
        save->cloud.CloudSaveButtonActive->setActive(cloudsave);
        save->cloud.CloudSaveButtonDeactive->setActive(!cloudsave);
        save->startSaveAuto();
        dil = p.getInt(k::dil);
        moon = p.getInt(k::moon);
        egg = p.getFloat(farm() ? k::egg : k::pegg);
        second = p.getFloat(farm() ? k::goldegg : k::pureegg);
        eggmiktar = p.getFloat(farm() ? k::miktar : k::peggmiktar);
        secondmiktar = p.getFloat(farm() ? k::goldmiktar : k::pureeggmiktar);
        cycle = p.getInt(farm() ? k::bekleme : k::otopeggbekle);
        secondCycle = p.getInt(farm() ? k::goldbekleme : k::pureeggbekle);
        // Comes last, so that whatever it reads through the description's pointers holds the
        // stored values and not the initial zeros.
        save->offlineEarn();
    }
    void update() override {
        // Read again on each frame and before the save's update, so a language changed in the
        // store reaches the save through its pointer.
        dil = services_.prefs().getInt(k::dil);
        save->update();
    }
    void onApplicationPause(bool paused) override { save->onApplicationPause(paused); }
    void onApplicationQuit() override { save->onApplicationQuit(); }

private:
    persistence::StageDescription describe() {
        persistence::StageDescription d = persistence::describe(stage_);
        // The braces replace the whole struct, so the captions filled in by persistence::describe
        // are passed back in. Leaving them out would reset them.
        d.first = {&egg, farm() ? k::egg : k::pegg, &eggmiktar, &cycle, d.first.captions};
        d.second = {&second, farm() ? k::goldegg : k::pureegg, &secondmiktar, &secondCycle,
                    d.second.captions};
        d.rebirthCarpan = &rebirthCarpan;
        d.dil = &dil;
        d.moon = &moon;
        d.saver = &saver;
        d.cloudsave = &cloudsave;
        // The two currencies, their yields and cycles by their own fields; every other value of
        // the stage's cloud state in a field of its type.
        const std::pair<core::Key, core::FieldRef> own[] = {
            {d.first.key, &egg},
            {d.second.key, &second},
            {farm() ? k::miktar : k::peggmiktar, &eggmiktar},
            {farm() ? k::goldmiktar : k::pureeggmiktar, &secondmiktar},
            {farm() ? k::bekleme : k::otopeggbekle, &cycle},
            {farm() ? k::goldbekleme : k::pureeggbekle, &secondCycle},
        };
        // The string field is only the starting choice: the variable's type replaces it, and a
        // currency's own field, matched by the mirror's key, replaces that. The lookups still
        // create entries on the way, so presence in a map says nothing about type, and a
        // currency's entry in floats stays 0. The references hold while the maps grow because
        // std::map does not move its elements.
        for (const auto& var : persistence::CloudVariables::state(stage_)) {
            std::string name(var.field);
            core::FieldRef ref = &strings[name];
            if (var.type == platform::CloudType::Float) ref = &floats[name];
            if (var.type == platform::CloudType::Int) ref = &ints[name];
            for (const auto& [key, field] : own)
                if (key.name == var.mirror.name) ref = field;
            d.fields.add(var.field, ref);
        }
        d.closeResetConfirm = [this] { usure->setActive(false); };
        // The count is raised before the load. Scene 0 of the rig has no objects, so no stage
        // exists there until a test enters one again.
        d.restart = [this] {
            ++restarts;
            engine().loadScene(0);
        };
        return d;
    }

    core::Services& services_;
    Stage stage_;
};

inline nlohmann::json stageScene(const char* name) {
    nlohmann::json objects = nlohmann::json::array();
    auto add = [&objects](const char* n, const char* kind, bool active = true,
                          const char* handler = nullptr) {
        // The handler key is left out when there is none. Otherwise its prefix has to be the
        // component type given to the stage object below.
        nlohmann::json o = {{"name", n}, {"kind", kind}, {"active", active}};
        if (handler) o["handler"] = std::string("TestStage.") + handler;
        objects.push_back(o);
    };
    // The extra braces around the component make a one-element array of objects, not a single
    // object.
    objects.push_back({{"name", "stage"},
                       {"kind", "panel"},
                       {"components", {{{"type", "TestStage"}, {"stage", name}}}}});
    add("welcomePanel", "panel", false);
    for (const char* l : {"WelcomeBackText", "YouEarnedText", "EarnEggText", "EarnGoldText",
                          "noWifiText", "CloudSaveText", "cloudRecoverButtonText",
                          "cloudStayButtonText", "GameServicesText", "cloudStatus"})
        add(l, "label");
    for (const char* p : {"noWifiPanel", "ErrorInternet", "CloudMenu", "CloudSavePanel",
                          "creditsPanel", "dilpanel", "usure", "GameServicesPanel"})
        add(p, "panel", false);
    add("cloudActive", "sprite");
    add("cloudDeactive", "sprite");
    add("noWifiButton", "button", false, "noWifi");
    // Each button calls the opposite of the state it shows: the active one switches saving off.
    // Both start visible here, and the stage's start() hides one.
    add("CloudSaveButtonActive", "button", true, "CloudSaveDeactive");
    add("CloudSaveButtonDeactive", "button", true, "CloudSaveActive");
    add("cloudloadButton", "button", true, "CheckCloudSave");
    add("cloudbir", "button", true, "UpdateAccept");
    add("cloudiki", "button", true, "updatedenied");
    add("GooglePlayButton", "button", true, "SignIn");
    add("GooglePlayActive", "sprite", false);
    add("GooglePlayDeactive", "sprite");
    add("cloudNotice", "label", false);
    return {{"name", name}, {"objects", objects}};
}

// One installation running one stage: store, device, settings, cloud and clock, and the engine.
struct Rig {
    // Declared first and so destroyed last, after the members that use files inside it.
    testing_support::TempDir dir;
    platform::MemoryPrefStore store;
    platform::FakeDevice device;
    platform::Settings settings;
    std::unique_ptr<core::Services> services;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<platform::CloudService> cloud;
    std::unique_ptr<persistence::TimeCal> clock;

    // cloudDir: the cloud folder, shared when two rigs play two devices.
    explicit Rig(std::string cloudDir = "") {
        // Without an argument each rig gets a cloud folder of its own, so nothing is shared by
        // accident.
        if (cloudDir.empty()) cloudDir = dir.path() + "/cloud";
        device.setFixedUtc(kStart.ms / 1000.0);
        settings.cloudDir = cloudDir;
        services = std::make_unique<core::Services>(
            core::Services{store, device, settings, false, nullptr, nullptr, nullptr, {}});
        std::map<int, std::string> files;
        for (auto [i, name] : {std::pair{0, "loading"}, {1, "farm"}, {2, "moon"}}) {
            nlohmann::json doc =
                i == 0 ? nlohmann::json{{"name", "loading"}, {"objects", nlohmann::json::array()}}
                       : stageScene(name);
            files[i] = dir.path() + "/" + name + ".json";
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the engine is built.
            std::ofstream(files[i]) << doc.dump();
        }
        eng = std::make_unique<engine::Engine>(
            files,
            [this](const std::string& type,
                   const nlohmann::json& cfg) -> std::unique_ptr<engine::Component> {
                if (type != "TestStage") return nullptr;
                return std::make_unique<TestStage>(
                    *services, cfg.value("stage", "") == "moon" ? Stage::Moon : Stage::Farm);
            },
            [this](const std::string& l) { device.log(l); });
        platform::CloudService::Config c;
        c.cloudDir = cloudDir;
        c.localPath = dir.path() + "/cloud-local.json";
        c.utcNow = [this] { return device.utcNowSeconds(); };
        c.reachable = [this] { return device.reachable(); };
        // Results are queued for the engine's thread. These callbacks capture this, which stays
        // valid because a Rig can be neither copied nor moved.
        c.post = [this](std::function<void()> fn) { eng->post(std::move(fn)); };
        c.log = [this](const std::string& l) { device.log(l); };
        cloud = std::make_unique<platform::CloudService>(std::move(c));
        persistence::CloudVariables::declareAll(*cloud);
        cloud->openLocalCopy();
        clock = std::make_unique<persistence::TimeCal>(device, settings);
        services->cloud = cloud.get();
        services->clock = clock.get();
    }
    ~Rig() {
        // The cloud stops while the engine its post callback uses still exists. Then the engine
        // goes, with the stage in it, while cloud and clock are still alive. Plain member order
        // would destroy those two first.
        cloud->shutdown();
        eng.reset();
    }

    // Enters the stage's scene and runs its first frame.
    TestStage& enter(Stage stage) {
        // The indexes match the file list built in the constructor. The returned stage belongs to
        // that scene, so the reference must not be used after another scene is loaded.
        eng->enterScene(stage == Stage::Farm ? 1 : 2);
        frames(1);
        return *eng->scene()->component<TestStage>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so code running in the frame already sees the new time.
            device.clock += 1.0 / 61;
            eng->frame(1.0 / 61);
        }
    }
    // Rounds up to whole frames: 1 s gives 61 and 0.1 s gives 7. The small subtraction keeps a
    // product just above a whole number from adding a frame.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * 61 - 1e-6))); }
    // Lets the cloud's file work finish and hands its results to the main thread.
    void settle() {
        // Delivering a result can start more cloud work, so waiting and flushing repeat. After 20
        // rounds it returns even if the cloud is still busy.
        for (int i = 0; i < 20; ++i) {
            while (cloud->busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng->flushEvents();
            if (!cloud->busy()) return;
        }
    }
    // The name has to exist in the current scene, as the result of find is dereferenced unchecked.
    engine::Object& obj(const char* name) { return *eng->scene()->find(name); }
    // Counts lines equal to the whole text, while logged() below accepts a part of a line.
    int logCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : device.allLog()) n += l == line;
        return n;
    }
    bool logged(const std::string& part) const {
        for (const auto& l : device.allLog())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace stagetest
