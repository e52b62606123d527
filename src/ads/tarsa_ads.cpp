/*
 * Drives the ads of a scene as a chain of requests and callbacks. A request, from the ShowIns
 * timer or a pressed offer, goes through LoadAd to the SDK; onAdLoaded shows the ad and
 * onShowComplete pays what was asked for. denemereklam ties the steps together: it holds the
 * pending request, chooses the placement, and keeps the timer waiting until it is back at
 * Interstitial. The timed routines start only once the SDK is initialized, and adsFail stays true
 * until then.
 */
#include "ads/tarsa_ads.h"

#include <array>
#include <nlohmann/json.hpp>

#include "core/keys.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "i18n/texts.h"

namespace ads {

namespace {
constexpr const char* kInterstitial = platform::AdSdk::kInterstitial;
constexpr const char* kRewarded = platform::AdSdk::kRewarded;
}  // namespace

// The settings supply the ids, the test mode and the cooldown. The scene's config can only set
// _adUnitId, and a missing or non-string value leaves that empty.
TarsaADS::TarsaADS(core::Services& services, const nlohmann::json& config)
    : services_(services), sdk_(services.ads) {
    const auto& s = services.settings;
    _androidAdUnitId = s.adGameIdAndroid;
    _iOSAdUnitId = s.adGameIdIos;
    testMode = s.adTestMode;
    InsAdsCooldown = s.insAdsCooldown;
    if (config.is_object() && config.contains("_adUnitId") && config["_adUnitId"].is_string())
        _adUnitId = config["_adUnitId"].get<std::string>();
}

TarsaADS::~TarsaADS() {
    // Outcomes still owed to this scene's controller must not reach it after it is gone.
    if (sdk_) sdk_->forget(this);
}

void TarsaADS::bind(engine::Binder& b) {
    ikixegg = b.object("ikixegg");
    freeEgg = b.object("freeEgg");
    not_ = b.panel("not");
    thanks = b.panel("thanks");
    freeEggTexts = b.label("freeEggTexts");
    freeEggTextsTwo = b.label("freeEggTextsTwo");
    adLoading = b.panel("adLoading");
    adLoadingIcon_ = b.sprite("adLoadingIcon");
}

// Binds the names a scene can call to methods. ShowAd has an empty body, since showing happens in
// onAdLoaded once an ad has arrived.
void TarsaADS::registerHandlers(engine::HandlerTable& t) {
    t.add(type, "ikixad", [this] { ikixad(); });
    t.add(type, "paraad", [this] { paraad(); });
    t.add(type, "InitializeAds", [this] { InitializeAds(); });
    t.add(type, "LoadAd", [this] { LoadAd(); });
    t.add(type, "ShowAd", [this] { ShowAd(); });
}

// Finds the controllers by interface, not by name, and files each under its stage: value 0 fills
// dunyaScript, 1 fills ayScript. The array has just these two slots, so rewardStage must return
// one of the two values. A stage without a controller here leaves its pointer null, which
// FreeMoneyOdulCalculate checks.
void TarsaADS::findStageControllers() {
    for (const auto& c : scene->components()) {
        auto* target = dynamic_cast<RewardTarget*>(c.get());
        if (!target) continue;
        // The slots in the order of core::Stage.
        *std::array{&dunyaScript, &ayScript}[static_cast<size_t>(target->rewardStage())] = target;
    }
}

void TarsaADS::start() {
    findStageControllers();
    moon = services_.prefs().getInt(core::keys::moon);
    denemereklam = AdRequest::Interstitial;
    // An SDK set up earlier sends this new object no completion callback, so the routines are
    // started here. InitializeAds below then only logs, as it skips an initialized SDK; in the
    // other case onInitializationComplete starts them, so they start once either way.
    if (sdk_ && sdk_->isInitialized() && sdk_->isSupported()) {
        log("Tarsa Ads initialization Already complete.");
        adsFail = false;
        startOfferRoutines();
    }
    InitializeAds();
}

// The offers' texts follow the language: written after it was read, and every frame while an
// offer shows; hidden texts wait until they show.
void TarsaADS::update() {
    const bool reread = watch_.changed(services_.store);
    if (reread) storedDil_ = services_.prefs().getInt(core::keys::dil);
    // Skips the writing only when the store is unchanged, dil still equals the stored language and
    // no offer text shows. Comparing dil also catches a change made to the public field from
    // outside, which is then overwritten with the stored value.
    if (!reread && dil == storedDil_ && !offersShown()) return;
    dil = storedDil_;
    i18n::write(freeEggTexts, i18n::texts::freeOffer, dil);
    i18n::write(freeEggTextsTwo, i18n::texts::twoXOffer, dil);
}

// Looked at again only after an object was shown or hidden.
bool TarsaADS::offersShown() {
    if (shownAt_ != engine::Object::activeChanges()) {
        shownAt_ = engine::Object::activeChanges();
        shown_ = (freeEggTexts && freeEggTexts->visible()) ||
                 (freeEggTextsTwo && freeEggTextsTwo->visible());
    }
    return shown_;
}

void TarsaADS::startOfferRoutines() {
    startRoutine(ShowIns(), "ShowIns");
    startRoutine(firstAd(), "firstAd");
    startRoutine(firstFreeMoney(), "firstFreeMoney");
}

void TarsaADS::InitializeAds() {
    _gameId = _androidAdUnitId;
    log("Starting Tarsa Ads initialization.");
    if (sdk_ && !sdk_->isInitialized() && sdk_->isSupported())
        sdk_->initialize(_gameId, testMode, this);
}

// Chooses the placement from denemereklam, so callers must set that first. The outcome comes back
// later through onAdLoaded or onAdFailedToLoad.
void TarsaADS::LoadAd() {
    log("Loading Ad: " + _adUnitId);
    const char* placement = denemereklam != AdRequest::Interstitial ? kRewarded : kInterstitial;
    log(std::string("Loading Ad: ") + placement);
    if (sdk_) sdk_->load(placement, this);
}

void TarsaADS::ikixad() {
    ikixegg->setActive(false);
    showLoading(ikixegg);
    // Must precede LoadAd, which would otherwise ask for an interstitial and leave the press
    // without its reward.
    denemereklam = AdRequest::TwoX;
    LoadAd();
}

void TarsaADS::paraad() {
    freeEgg->setActive(false);
    showLoading(freeEgg);
    denemereklam = AdRequest::FreeEggs;
    LoadAd();
}

// The cue takes the offer's place and icon.
void TarsaADS::showLoading(const engine::Object* offer) {
    adLoading->x = offer->x;
    adLoading->y = offer->y;
    // With several sprite children the last one's art stays; with none, the icon keeps its earlier
    // art.
    for (const engine::Object* c : offer->children)
        if (c->kind == engine::Kind::Sprite) adLoadingIcon_->art = c->art;
    adLoading->setActive(true);
}

void TarsaADS::hideLoading() {
    adLoading->setActive(false);
}

// Reads the moon key again at payment time, so the eggs go to the stage stored now and not the one
// read in start. Any value but 0 means the moon's controller.
void TarsaADS::FreeMoneyOdulCalculate() {
    moon = services_.prefs().getInt(core::keys::moon);
    RewardTarget* target = moon != 0 ? ayScript : dunyaScript;
    if (!target) {
        // Only possible in the frame of a stage change; better no payment than a crash.
        log(std::string("FreeMoneyOdulEarn: no ") + (moon != 0 ? "moon" : "farm") +
            " controller in this scene, nothing paid");
        return;
    }
    target->FreeMoneyOdulEarn();
}

void TarsaADS::onInitializationComplete() {
    log("Tarsa Ads initialization complete.");
    adsFail = false;
    startOfferRoutines();
}

void TarsaADS::onInitializationFailed(platform::AdInitError error, const std::string& message) {
    log(std::string("Tarsa Ads Initialization Failed: ") + platform::errorName(error) + " - " +
        message);
    adsFail = true;
}

void TarsaADS::onAdLoaded(const std::string&) {
    // The pending request decides what is shown, whatever the placement that loaded.
    const char* placement = denemereklam != AdRequest::Interstitial ? kRewarded : kInterstitial;
    log(std::string("Ad Loaded: ") + placement);
    hideLoading();
    if (sdk_) sdk_->show(placement, this);
}

void TarsaADS::onAdFailedToLoad(const std::string& placement, platform::AdLoadError error,
                                const std::string& message) {
    log("Error loading Ad Unit " + placement + ": " + platform::errorName(error) + " - " + message);
    hideLoading();
    startRoutine(nott(), "nott");
    // Drops the unpaid request, which also lets ShowIns go on with its interstitials.
    denemereklam = AdRequest::Interstitial;
}

void TarsaADS::onShowFailure(const std::string& placement, platform::AdShowError error,
                             const std::string& message) {
    log("Error showing Ad Unit " + placement + ": " + platform::errorName(error) + " - " + message);
    // The ad on screen is the one asked for (or comes before it): its end decides, so the
    // reward the player is watching for stays owed.
    if (error == platform::AdShowError::AlreadyShowing) return;
    hideLoading();
    startRoutine(nott(), "nott");
    denemereklam = AdRequest::Interstitial;
}

void TarsaADS::onShowComplete(const std::string& placement, platform::AdShowCompletion state) {
    if (placement != kRewarded) {
        // An offer pressed while an interstitial was on screen: its ad comes now.
        if (denemereklam != AdRequest::Interstitial && sdk_) sdk_->show(kRewarded, this);
        return;
    }
    // Only an ad watched to its end pays.
    if (state != platform::AdShowCompletion::Completed) return;
    log("Tarsa Ads Rewarded Ad Completed");
    if (denemereklam == AdRequest::FreeEggs) {
        // Cleared before paying, so a second completion finds no offer pending and only logs.
        denemereklam = AdRequest::Interstitial;
        log("FreeMoneyKapandı");
        freeEgg->setActive(false);
        FreeMoneyOdulCalculate();
        startRoutine(freeMoneySayac(), "freeMoneySayac");
    } else if (denemereklam == AdRequest::TwoX) {
        denemereklam = AdRequest::Interstitial;
        log("2xFinished");
        // The 2x reward is a stored flag: set to 1 here and back to 0 by reklamdegerSifir 30
        // seconds later.
        services_.prefs().setInt(core::keys::odul, 1);
        services_.play(core::Cue::Reward);
        ikixegg->setActive(false);
        startRoutine(reklamdegerSifir(), "reklamdegerSifir");
        startRoutine(thanksPanel(), "thanksPanel");
    } else if (denemereklam == AdRequest::Interstitial) {
        log("NormalAdFinished");
    }
}

// Loops for as long as the scene runs it. It checks every 0.1 seconds until no offer is pending
// and ads work, then waits out the cooldown and asks for an ad. With a cooldown of 180 and no
// offers pressed, requests come about 180.1 seconds apart.
engine::Routine TarsaADS::ShowIns() {
    for (;;) {
        while (denemereklam != AdRequest::Interstitial || adsFail) {
            co_await engine::wait(0.1);
        }
        co_await engine::wait(InsAdsCooldown);
        LoadAd();
        co_await engine::wait(0.1);
    }
}

engine::Routine TarsaADS::firstAd() {
    co_await engine::wait(30.0);
    ikixegg->setActive(true);
}

engine::Routine TarsaADS::firstFreeMoney() {
    if (adsFail) co_return;
    co_await engine::wait(60.0);
    freeEgg->setActive(true);
}

// Ends the 2x period after 30 seconds and brings the offer back 60 seconds later, 90 after the
// reward.
engine::Routine TarsaADS::reklamdegerSifir() {
    co_await engine::wait(30.0);
    services_.prefs().setInt(core::keys::odul, 0);
    co_await engine::wait(60.0);
    ikixegg->setActive(true);
    services_.prefs().setInt(core::keys::randomreklam, 1);
}

// Brings the free-eggs offer back 90 seconds after its payment, the same gap as the 2x offer.
engine::Routine TarsaADS::freeMoneySayac() {
    if (adsFail) co_return;
    co_await engine::wait(60.0);
    co_await engine::wait(30.0);
    freeEgg->setActive(true);
}

engine::Routine TarsaADS::thanksPanel() {
    thanks->setActive(true);
    co_await engine::wait(3.0);
    thanks->setActive(false);
}

engine::Routine TarsaADS::nott() {
    // Hidden first, so that a notice still up from an earlier failure is shown anew.
    not_->setActive(false);
    not_->setActive(true);
    co_await engine::wait(2.0);
    not_->setActive(false);
}

}  // namespace ads
