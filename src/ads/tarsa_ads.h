#pragma once
// The one object per playable scene that talks to the ad network: interstitials at an interval,
// the 2x and free-eggs offers, the notice on a failed ad and the offers' labels.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ads/reward_target.h"
#include "core/services.h"
#include "engine/component.h"
#include "platform/ad_sdk.h"

namespace ads {

// What the next ad is for: the interstitial, or a rewarded ad of one of the two offers.
enum class AdRequest : int32_t { Interstitial = 0, TwoX = 1, FreeEggs = 2 };

class TarsaADS : public engine::Component,
                 public platform::AdInitListener,
                 public platform::AdLoadListener,
                 public platform::AdShowListener {
public:
    TarsaADS(core::Services& services, const nlohmann::json& config);
    ~TarsaADS() override;

    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;
    void update() override;

    void InitializeAds();
    void LoadAd();
    void ShowAd() {}
    void ikixad();
    void paraad();
    void FreeMoneyOdulCalculate();
    // The reward the ad being fetched or shown pays: 0 none, 1 the 2x offer, 2 the free eggs.
    int32_t pendingReward() const { return static_cast<int32_t>(denemereklam); }

    // The ad network's outcomes.
    void onInitializationComplete() override;
    void onInitializationFailed(platform::AdInitError error, const std::string& message) override;
    void onAdLoaded(const std::string& placement) override;
    void onAdFailedToLoad(const std::string& placement, platform::AdLoadError error,
                          const std::string& message) override;
    void onShowFailure(const std::string& placement, platform::AdShowError error,
                       const std::string& message) override;
    void onShowStart(const std::string&) override {}
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string& placement, platform::AdShowCompletion state) override;

    std::string _androidAdUnitId;
    std::string _iOSAdUnitId;
    std::string _gameId;
    std::string _adUnitId;
    bool testMode = true;
    engine::Object* ikixegg = nullptr;
    engine::Object* freeEgg = nullptr;
    engine::Object* not_ = nullptr;  // the scene object "not"
    engine::Object* thanks = nullptr;
    engine::Object* freeEggTexts = nullptr;
    engine::Object* freeEggTextsTwo = nullptr;
    // Stands where the pressed offer stood while its ad loads, so that the press shows.
    engine::Object* adLoading = nullptr;
    int32_t dil = 0;
    int32_t moon = 0;
    AdRequest denemereklam = AdRequest::Interstitial;
    int32_t InsAdsCooldown = 180;
    RewardTarget* dunyaScript = nullptr;
    RewardTarget* ayScript = nullptr;
    bool adsFail = true;

private:
    platform::StoreWatch watch_;  // the language is read again only after the store changed
    int32_t storedDil_ = 0;
    uint64_t shownAt_ = 0;  // Object::activeChanges() when shown_ was found
    bool shown_ = true;     // whether an offer's text shows

    bool offersShown();

    void log(const std::string& line) { services_.device.log(line); }
    void startOfferRoutines();
    void showLoading(const engine::Object* offer);
    void hideLoading();
    void findStageControllers();

    engine::Routine ShowIns();
    engine::Routine firstAd();
    engine::Routine firstFreeMoney();
    engine::Routine reklamdegerSifir();
    engine::Routine freeMoneySayac();
    engine::Routine thanksPanel();
    engine::Routine nott();

    core::Services& services_;
    platform::AdSdk* sdk_;
    engine::Object* adLoadingIcon_ = nullptr;
};

}  // namespace ads
