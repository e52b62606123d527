/*
 * Simulates an ad network as a small state machine driven by a clock. Initialisations and loads
 * have their outcome decided on request but held until a due time, and a shown ad is held until
 * its end time; polling compares these times with the clock and moves on whatever is due. Results
 * go to listeners through a table of numbered closures: the poster receives a number, and delivery
 * looks it up. Scripted results wait in a queue until a request of the fitting kind takes them.
 */
#include "platform/ad_sdk.h"

#include <algorithm>
#include <cmath>

namespace platform {

const char* errorName(AdInitError e) {
    switch (e) {
        case AdInitError::InternalError:
            return "INTERNAL_ERROR";
        case AdInitError::InvalidArgument:
            return "INVALID_ARGUMENT";
    }
    return "UNKNOWN";
}

const char* errorName(AdLoadError e) {
    switch (e) {
        case AdLoadError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdLoadError::NoConnection:
            return "NO_CONNECTION";
        case AdLoadError::NoFill:
            return "NO_FILL";
    }
    return "UNKNOWN";
}

const char* errorName(AdShowError e) {
    switch (e) {
        case AdShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdShowError::NotReady:
            return "NOT_READY";
        case AdShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case AdShowError::NoConnection:
            return "NO_CONNECTION";
        case AdShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
    }
    return "UNKNOWN";
}

const char* completionName(AdShowCompletion c) {
    switch (c) {
        case AdShowCompletion::Skipped:
            return "skipped";
        case AdShowCompletion::Completed:
            return "completed";
        case AdShowCompletion::Undetermined:
            return "undetermined";
    }
    return "unknown";
}

std::optional<AdScript> parseAdScript(const std::string& word) {
    static const std::pair<const char*, AdScript> kWords[] = {
        {"completed", AdScript::Completed},       {"skipped", AdScript::Skipped},
        {"undetermined", AdScript::Undetermined}, {"load-fail", AdScript::LoadFail},
        {"show-fail", AdScript::ShowFail},        {"init-fail", AdScript::InitFail},
    };
    for (const auto& [w, s] : kWords)
        if (word == w) return s;
    return std::nullopt;
}

int TestAdView::secondsLeft() const {
    if (!showing) return 0;
    // Rounds up, so 29.2 seconds shows as 30. The 1e-9 absorbs floating-point noise that would
    // turn 29.0000000001 into 30, and the floor of 1 keeps the countdown from reading 0 while the
    // ad is up.
    return std::max(1, static_cast<int>(std::ceil(remaining - 1e-9)));
}

namespace {

bool isGameId(const std::string& id) {
    return id.size() == 7 && id.find_first_not_of("0123456789") == std::string::npos;
}

bool isPlacement(const std::string& p) {
    return p == AdSdk::kInterstitial || p == AdSdk::kRewarded;
}

// These three predicates divide the scripts among initialisation, load and show. Together they
// have to cover the enum: a script that none of them accepts would stay queued for good.
bool initScript(AdScript s) {
    return s == AdScript::InitFail;
}
bool loadScript(AdScript s) {
    return s == AdScript::LoadFail;
}
bool showScript(AdScript s) {
    return s == AdScript::ShowFail || s == AdScript::Completed || s == AdScript::Skipped ||
           s == AdScript::Undetermined;
}

}  // namespace

AdSdk::Timing AdSdk::timingFor(const Settings& settings, bool headless) {
    Timing t;
    t.fillRate = settings.adFillRate;
    t.loadSeconds = settings.adLoadSeconds;
    t.lengthSeconds = settings.adLengthSeconds;
    if (headless) {
        t.initSeconds = 0.1;
        // min shortens but does not lengthen: a configured load of 1.5 s becomes 0.25 s, one of
        // 0.1 s stays. The fill rate is kept as set.
        t.loadSeconds = std::min(t.loadSeconds, 0.25);
        t.lengthSeconds = std::min(t.lengthSeconds, 1.0);
    }
    return t;
}

AdSdk::AdSdk(Clock clock, Poster post, Timing timing, uint32_t seed)
    : clock_(std::move(clock)), post_(std::move(post)), timing_(timing), rng_(seed) {}

// The closure stays in outcomes_ and the poster gets just its number, so forgetOwner can withdraw
// an outcome that is already posted. The posted lambda holds this, so the object has to outlive
// whatever the poster still keeps.
void AdSdk::later(const void* owner, std::function<void()> fire) {
    uint64_t id = nextId_++;
    outcomes_[id] = Outcome{owner, std::move(fire)};
    post_([this, id] { deliver(id); });
}

void AdSdk::deliver(uint64_t id) {
    auto it = outcomes_.find(id);
    if (it == outcomes_.end()) return;  // its listener went away
    // Moved out and erased before the call, because the listener may call back into this object,
    // say to forget itself, and change outcomes_ while it runs.
    auto fire = std::move(it->second.fire);
    outcomes_.erase(it);
    fire();
}

// Owners are compared by the address of the complete object, which dynamic_cast to const void*
// yields, so an object that implements several listener interfaces is matched through whichever
// one is passed. Its queued loads are cancelled, whereas an initialisation under way goes on
// without it.
void AdSdk::forgetOwner(const void* owner) {
    std::erase_if(outcomes_, [owner](const auto& kv) { return kv.second.owner == owner; });
    std::erase_if(loads_, [owner](const Load& l) { return l.owner == owner; });
    std::erase_if(initListeners_,
                  [owner](AdInitListener* l) { return dynamic_cast<const void*>(l) == owner; });
    if (showing_ && showing_->listener && dynamic_cast<const void*>(showing_->listener) == owner)
        showing_->listener = nullptr;  // the ad stays on screen until it ends; nobody hears of it
}

// Takes the oldest script the predicate accepts and leaves the rest in order: with LoadFail and
// Skipped queued, a show takes Skipped and LoadFail stays for a load.
std::optional<AdScript> AdSdk::takeScript(bool (*accepts)(AdScript)) {
    auto it = std::find_if(scripts_.begin(), scripts_.end(), accepts);
    if (it == scripts_.end()) return std::nullopt;
    AdScript s = *it;
    scripts_.erase(it);
    return s;
}

void AdSdk::script(AdScript s) {
    scripts_.push_back(s);
}

// The outcome is settled here, but initialized_ changes in finishInit once initDue_ has passed. A
// failure leaves initDue_ empty again, so a further call starts a new attempt.
void AdSdk::initialize(const std::string& gameId, bool testMode, AdInitListener* listener) {
    const void* owner = dynamic_cast<const void*>(listener);
    if (initialized_) {
        later(owner, [listener] { listener->onInitializationComplete(); });
        return;
    }
    if (!supported_) {
        later(owner, [listener] {
            listener->onInitializationFailed(AdInitError::InternalError,
                                             "ads are not supported on this platform");
        });
        return;
    }
    bool joined = std::any_of(initListeners_.begin(), initListeners_.end(),
                              [owner](auto* l) { return dynamic_cast<const void*>(l) == owner; });
    if (!joined) initListeners_.push_back(listener);
    if (initDue_) return;  // one initialisation at a time; its outcome goes to every listener
    initDue_ = clock_() + timing_.initSeconds;
    underWay_ = true;
    // Failure is assumed and the last branch clears it, so the others set just what differs. An
    // InitFail script is used up only if the id and test mode are in order.
    initFails_ = true;
    initError_ = AdInitError::InvalidArgument;
    if (!isGameId(gameId)) {
        initMessage_ = "game ID '" + gameId + "' is not a 7-digit decimal number";
    } else if (!testMode) {
        initMessage_ = "this ad network serves test ads only; turn test mode on";
    } else if (takeScript(initScript)) {
        initError_ = AdInitError::InternalError;
        initMessage_ = "the test network was told to fail this initialisation";
    } else {
        initFails_ = false;
    }
}

void AdSdk::finishInit() {
    initDue_.reset();
    initialized_ = !initFails_;
    auto listeners = std::move(initListeners_);
    initListeners_.clear();
    for (AdInitListener* l : listeners) {
        if (initialized_) {
            later(dynamic_cast<const void*>(l), [l] { l->onInitializationComplete(); });
        } else {
            // Error and message are copied into the closure, since a new attempt may overwrite the
            // members before it runs.
            later(dynamic_cast<const void*>(l),
                  [l, e = initError_, m = initMessage_] { l->onInitializationFailed(e, m); });
        }
    }
}

// A request that cannot be taken is answered without the load delay. The others are queued with
// their result already decided, so NO_FILL and NO_CONNECTION also arrive after loadSeconds.
void AdSdk::load(const std::string& placement, AdLoadListener* listener) {
    const void* owner = dynamic_cast<const void*>(listener);
    auto failNow = [&](AdLoadError e, std::string message) {
        later(owner, [listener, placement, e, m = std::move(message)] {
            listener->onAdFailedToLoad(placement, e, m);
        });
    };
    if (!initialized_)
        return failNow(AdLoadError::NotInitialized, "the ad network is not initialised");
    if (!isPlacement(placement))
        return failNow(AdLoadError::InvalidArgument, "no placement named '" + placement + "'");
    Load l{placement,           listener, owner, clock_() + timing_.loadSeconds, true,
           AdLoadError::NoFill, ""};
    // The order matters: an unreachable network uses up neither a script nor a random number, and
    // a scripted failure draws no number. The draw lies in [0, 1), so a fill rate of 1 fills the
    // request and a rate of 0 does not.
    if (!reachable()) {
        l.error = AdLoadError::NoConnection;
        l.message = "no internet connection";
    } else if (takeScript(loadScript)) {
        l.message = "the test network was told to fail this load";
    } else if (std::uniform_real_distribution<double>(0, 1)(rng_) >= timing_.fillRate) {
        l.message = "no test ad to fill this request";
    } else {
        l.fails = false;
    }
    loads_.push_back(std::move(l));
    underWay_ = true;
}

void AdSdk::show(const std::string& placement, AdShowListener* listener) {
    const void* owner = dynamic_cast<const void*>(listener);
    auto fail = [&](AdShowError e, std::string message) {
        later(owner, [listener, placement, e, m = std::move(message)] {
            listener->onShowFailure(placement, e, m);
        });
    };
    if (!initialized_)
        return fail(AdShowError::NotInitialized, "the ad network is not initialised");
    if (showing_) return fail(AdShowError::AlreadyShowing, "another ad is on screen");
    if (!loaded_.count(placement))
        return fail(AdShowError::NotReady, "no ad loaded for placement '" + placement + "'");
    // The loaded ad is spent before the script is consulted, so a scripted ShowFail uses it up too
    // and the placement has to be loaded again.
    loaded_.erase(placement);
    auto scripted = takeScript(showScript);
    if (scripted == AdScript::ShowFail)
        return fail(AdShowError::VideoPlayerError, "the test network was told to fail this show");
    double now = clock_();
    Showing s{placement, listener, now, now + timing_.lengthSeconds, AdShowCompletion::Completed};
    // A skip ends halfway: a 30 s ad ends after 15 s. view still counts from the full length, so
    // the countdown stands at 15 when the ad goes.
    if (scripted == AdScript::Skipped) {
        s.endsAt = now + timing_.lengthSeconds / 2;
        s.end = AdShowCompletion::Skipped;
    } else if (scripted == AdScript::Undetermined) {
        s.end = AdShowCompletion::Undetermined;
    }
    showing_ = std::move(s);
    underWay_ = true;
    shown_.push_back(placement);
    later(owner, [listener, placement] { listener->onShowStart(placement); });
}

// Needs an ad in showing_. It is cleared at once, so another show may start before the completion
// reaches the listener.
void AdSdk::finishShow(AdShowCompletion how) {
    Showing s = std::move(*showing_);
    showing_.reset();
    if (!s.listener) return;
    later(dynamic_cast<const void*>(s.listener),
          [l = s.listener, p = s.placement, how] { l->onShowComplete(p, how); });
}

void AdSdk::pollDue() {
    double now = clock_();
    if (initDue_ && now >= *initDue_) finishInit();
    // Every load takes the same time, so the queue is in order of their ends.
    while (!loads_.empty() && loads_.front().due <= now) {
        Load l = std::move(loads_.front());
        loads_.pop_front();
        AdLoadListener* listener = l.listener;
        if (l.fails) {
            later(l.owner, [listener, p = l.placement, e = l.error, m = l.message] {
                listener->onAdFailedToLoad(p, e, m);
            });
        } else {
            loaded_.insert(l.placement);
            later(l.owner, [listener, p = l.placement] { listener->onAdLoaded(p); });
        }
    }
    if (showing_ && now >= showing_->endsAt) finishShow(showing_->end);
    // Recomputed from the state, since one thing may end while another still waits. tap, close and
    // forgetOwner do not touch the flag; the next pass settles it here.
    underWay_ = initDue_.has_value() || !loads_.empty() || showing_.has_value();
}

TestAdView AdSdk::view() const {
    TestAdView v;
    if (!showing_) return v;
    v.showing = true;
    v.placement = showing_->placement;
    v.rewarded = showing_->placement == kRewarded;
    v.length = timing_.lengthSeconds;
    v.remaining = std::max(0.0, showing_->startedAt + v.length - clock_());
    return v;
}

// While an ad shows, a tap anywhere returns true, even with no listener left to hear of it. The
// close button covers x from 464 and y from 24, up to but not including 520 and 80.
bool AdSdk::tap(float canvasX, float canvasY) {
    if (!showing_) return false;
    if (test_ad_layout::closeButton.contains(canvasX, canvasY)) {
        finishShow(AdShowCompletion::Skipped);
    } else if (showing_->listener) {
        AdShowListener* l = showing_->listener;
        later(dynamic_cast<const void*>(l), [l, p = showing_->placement] { l->onShowClick(p); });
    }
    return true;
}

bool AdSdk::close() {
    if (!showing_) return false;
    finishShow(AdShowCompletion::Skipped);
    return true;
}

}  // namespace platform
