/*
 * Drives the game from the browser's main loop and copies its save out to the page's storage.
 * start() has to succeed first, since it creates the window_ that turn(), run() and setHidden()
 * rely on. Those three pass the save to keep(), which asks image_ for the files once something
 * changed, stages them one by one in JavaScript and then has the set stored together.
 */
#include "web/page.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "core/keys.h"
#include "core/stage_id.h"
#include "i18n/language.h"
#include "script/headless.h"

namespace web {

namespace {

// Hands the save to the page's storage at most this often while it changes: with the store's
// own write of about a frame, well inside a second of play is ever lost to a kill.
constexpr double kKeepEvery = 0.25;

// The cloud is a folder on the desktop; a page has none to offer.
constexpr i18n::Text kNeedsCloudAccount{
    "Cloud saves need a cloud account on this platform: use export and import to move a save",
    "Bu platformda bulut kaydi icin bulut hesabi gerekir: kaydi tasimak icin disa ve ice aktar"};

double now() {
    return emscripten_get_now() / 1000.0;
}

// clang-format off
EM_JS(int, pageStoreBusy, (), { return Module.eggfarmPage.busy() ? 1 : 0; });
// slice() copies the bytes out of the program's memory, so the page's copy outlives the `files` of
// keep().
EM_JS(void, pageStage, (const char* name, const char* bytes, int size), {
    Module.eggfarmPage.stage(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, pageStore, (), { Module.eggfarmPage.store(); });
EM_JS(void, pageOpenLink, (const char* url), { Module.eggfarmPage.openLink(UTF8ToString(url)); });
EM_JS(void, pageCopy, (const char* text), { Module.eggfarmPage.copy(UTF8ToString(text)); });
// The caller must free the returned buffer. Its extra byte is for the terminating zero, which
// lengthBytesUTF8() does not count.
EM_JS(char*, pagePasted, (), {
    var text = Module.eggfarmPage.takePasted();
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, pageToggleFullscreen, (), { Module.eggfarmPage.toggleFullscreen(); });
EM_JS(void, pageShown, (), { Module.eggfarmPage.shown(); });
// clang-format on

}  // namespace

// `options` is already moved from when image_ is built, so the folder is read back from app_,
// which must stay declared before image_.
Page::Page(app::Options options)
    : app_(std::move(options)), image_(app_.options().dataDir.value()) {}

bool Page::start() {
    if (!app_.boot()) {
        std::cerr << "eggfarm: " << app_.error() << "\n";
        return false;
    }
    window_ = std::make_unique<window::SteppedWindow>(app_);
    if (!window_->open()) return false;
    window_->setFullscreenToggle([] { pageToggleFullscreen(); });
    platform::BasicDevice& device = app_.device();
    device.setLinkOpener([](const std::string& url) {
        pageOpenLink(url.c_str());
        return true;
    });
    // Must come after window_->open(), which sets SDL's clipboard on the same device and would
    // replace these.
    device.setClipboardAccess([](const std::string& text) { pageCopy(text.c_str()); },
                              [] {
                                  char* raw = pagePasted();
                                  std::string text = raw;
                                  free(raw);
                                  return text;
                              });
    keep(true);
    return true;
}

void Page::turn() {
    if (hidden_) return;
    double t = now();
    int fps = app_.engine().targetFrameRate();
    double period = 1.0 / (fps > 0 ? fps : core::kTargetFrameRate);
    // The display may refresh faster than the game runs; a frame a little early is fine.
    if (t + 0.002 < nextFrame_) return;
    // Keeps a steady beat but drops a backlog: at 50 frames a second, a frame due at 10.00 that
    // runs at 11.00 gives max(10.02, 10.98), so at most one period is owed.
    nextFrame_ = std::max(nextFrame_ + period, t - period);
    bool first = app_.engine().sceneIndex() != core::scenes::kFarm;
    window_->step();
    showCloudAccountNeeded();
    if (first && app_.engine().sceneIndex() == core::scenes::kFarm) pageShown();
    keep(false);
}

// `now_` overrides the interval and the busy check, but not changed(). lastKept_ moves only once a
// set is handed over, so a failed take() can be tried again on the next call.
void Page::keep(bool now_) {
    double t = now();
    if (!now_ && (t - lastKept_ < kKeepEvery || pageStoreBusy())) return;
    if (!image_.changed()) return;
    SaveImage::Files files;
    std::string error;
    if (!image_.take(files, error)) {
        app_.device().log("page storage: " + error);
        return;
    }
    for (const auto& [name, bytes] : files)
        pageStage(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    pageStore();
    lastKept_ = t;
}

void Page::showCloudAccountNeeded() {
    engine::Scene* scene = app_.engine().scene();
    engine::Object* label = scene ? scene->find("SettingsCheckYourConnectionText") : nullptr;
    if (!label || !label->activeSelf) return;
    auto text = kNeedsCloudAccount.in(app_.store().getInt(std::string(core::keys::dil.name)));
    if (text && label->text != *text) label->text = std::string(*text);
}

std::string Page::run(const std::string& line) {
    script::LineResult r = script::runLine(app_, line);
    // A script command can move the app's clock; without this the next step would set it back from
    // the old start time.
    window_->resync();
    keep(false);
    return nlohmann::json{{"output", r.output}, {"error", r.error}}.dump();
}

void Page::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    window_->pause(hidden);
    // Comes after the pause so that what it commits is included; turn() keeps nothing while
    // hidden.
    keep(true);
}

void Page::setOnline(bool online) {
    app_.device().setReachable(online);
}

}  // namespace web
