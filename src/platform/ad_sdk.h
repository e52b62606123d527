#pragma once
// The ad network as the game sees it: initialise, load and show named placements, every outcome
// reported to a listener on the main thread. Behind it stands a simulated test-ad network: loads
// take a moment, a fill rate lets some fail, and a shown ad is a full-screen test ad with a
// countdown and a close button that the front end draws over the game.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace platform {

enum class AdInitError { InternalError, InvalidArgument };
enum class AdLoadError { NotInitialized, InvalidArgument, NoConnection, NoFill };
enum class AdShowError { NotInitialized, NotReady, AlreadyShowing, NoConnection, VideoPlayerError };
enum class AdShowCompletion { Skipped, Completed, Undetermined };

const char* errorName(AdInitError e);
const char* errorName(AdLoadError e);
const char* errorName(AdShowError e);
const char* completionName(AdShowCompletion c);

class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(AdInitError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void onAdLoaded(const std::string& placement) = 0;
    virtual void onAdFailedToLoad(const std::string& placement, AdLoadError error,
                                  const std::string& message) = 0;
};

class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void onShowFailure(const std::string& placement, AdShowError error,
                               const std::string& message) = 0;
    virtual void onShowStart(const std::string& placement) = 0;
    virtual void onShowClick(const std::string& placement) = 0;
    virtual void onShowComplete(const std::string& placement, AdShowCompletion state) = 0;
};

// What the headless driver can make the next request do.
enum class AdScript { Completed, Skipped, Undetermined, LoadFail, ShowFail, InitFail };
// "completed", "skipped", "undetermined", "load-fail", "show-fail", "init-fail".
std::optional<AdScript> parseAdScript(const std::string& word);

// Canvas geometry of the test ad (540x960 units, y down), shared by the drawing and the taps.
struct AdRect {
    float x, y, w, h;
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};
namespace test_ad_layout {
inline constexpr AdRect closeButton{464, 24, 56, 56};
inline constexpr AdRect countdown{20, 24, 56, 56};
inline constexpr AdRect card{50, 250, 440, 420};
inline constexpr AdRect progressBar{50, 880, 440, 14};
}  // namespace test_ad_layout

// The ad on screen, for drawing.
struct TestAdView {
    bool showing = false;
    std::string placement;
    bool rewarded = false;
    double length = 0;     // seconds
    double remaining = 0;  // seconds until it completes
    // The whole seconds left, as the countdown shows them (30 .. 1).
    int secondsLeft() const;
};

class AdSdk {
public:
    using Clock = std::function<double()>;  // seconds; the device's real-time counter
    using Poster = std::function<void(std::function<void()>)>;  // runs on the main thread later
    struct Timing {
        double initSeconds = 0.5;
        double loadSeconds = 1.5;
        double lengthSeconds = 30.0;
        double fillRate = 1.0;
    };
    // In the window a test ad takes as long as a real one; headless runs stay short.
    static Timing timingFor(const Settings& settings, bool headless);

    static constexpr const char* kInterstitial = "Interstitial_Android";
    static constexpr const char* kRewarded = "Rewarded_Android";

    AdSdk(Clock clock, Poster post, Timing timing, uint32_t seed = 1);
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // The game's side.
    bool isInitialized() const { return initialized_; }
    bool isSupported() const { return supported_; }
    void initialize(const std::string& gameId, bool testMode, AdInitListener* listener);
    void load(const std::string& placement, AdLoadListener* listener);
    void show(const std::string& placement, AdShowListener* listener);
    // Drops every outcome still owed to the object behind a listener (it is going away).
    template <class L>
    void forget(const L* listener) {
        forgetOwner(dynamic_cast<const void*>(listener));
    }

    // The platform's side: the front end, the headless driver and the tests.
    // Advances the simulated network to the clock and hands due outcomes to the poster. Most
    // frames nothing is under way: one flag is looked at.
    void poll() {
        if (underWay_) pollDue();
    }
    void script(AdScript s);
    void setSupported(bool on) { supported_ = on; }
    void setReachable(std::function<bool()> reachable) { reachable_ = std::move(reachable); }
    TestAdView view() const;
    // A tap on the test ad at a canvas point: the close button skips it, elsewhere is a click.
    // False when no ad is on screen (the tap belongs to the game).
    bool tap(float canvasX, float canvasY);
    // The back key or a closed window while the ad shows: as the close button.
    bool close();

    const std::set<std::string>& loaded() const { return loaded_; }
    const std::vector<std::string>& shown() const { return shown_; }
    int pendingLoads() const { return static_cast<int>(loads_.size()); }

private:
    struct Outcome {
        const void* owner;
        std::function<void()> fire;
    };
    struct Load {
        std::string placement;
        AdLoadListener* listener;
        const void* owner;
        double due;
        bool fails;
        AdLoadError error;
        std::string message;
    };
    struct Showing {
        std::string placement;
        AdShowListener* listener;
        double startedAt;
        double endsAt;
        AdShowCompletion end;
    };

    // Hands an outcome to the main thread; it is dropped if its owner is forgotten first.
    void later(const void* owner, std::function<void()> fire);
    void deliver(uint64_t id);
    void forgetOwner(const void* owner);
    void pollDue();
    void finishInit();
    void finishShow(AdShowCompletion how);
    std::optional<AdScript> takeScript(bool (*accepts)(AdScript));
    bool reachable() const { return !reachable_ || reachable_(); }

    Clock clock_;
    Poster post_;
    Timing timing_;
    std::mt19937 rng_;
    std::function<bool()> reachable_;
    bool supported_ = true;
    bool initialized_ = false;
    bool underWay_ = false;  // an initialisation, a load or a show may be due
    std::optional<double> initDue_;
    bool initFails_ = false;
    AdInitError initError_ = AdInitError::InternalError;
    std::string initMessage_;
    std::vector<AdInitListener*> initListeners_;
    std::deque<Load> loads_;
    std::optional<Showing> showing_;
    std::set<std::string> loaded_;
    std::vector<std::string> shown_;
    std::deque<AdScript> scripts_;
    std::map<uint64_t, Outcome> outcomes_;
    uint64_t nextId_ = 1;
};

}  // namespace platform
