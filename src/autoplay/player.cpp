/*
 * Plays the game frame by frame through its own buttons and handlers, and records a timeline of
 * rows and a list of milestones. The main loop steps until an ending text is set. Each step pays
 * out the taps due, advances the app by one frame and, every half game second, takes a decision:
 * note a scene change, end the run, or survey the market and buy one offer. An exit that was
 * bought suspends further purchases until the scene changes. Times are game seconds since the
 * start; wall time serves only the progress line and the final speed figures.
 */
#include "autoplay/player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/format.h"
#include "core/stage_id.h"
#include "engine/scene.h"
#include "game/balances.h"

namespace autoplay {

const char* strategyName(Strategy s) {
    return s == Strategy::Cheapest ? "cheapest" : "payback";
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDecideEvery = 0.5;     // game seconds between two looks at the market
constexpr double kExitPatience = 30;     // game seconds an exit may take to leave its stage
constexpr double kLoadingPatience = 60;  // game seconds the loading scene may take
constexpr double kRetryBlocked = 60;     // a purchase the game refused is tried again after this
constexpr double kStallSeconds = 3600;   // no income and nothing bought: the run is stuck
constexpr double kGiveUpSeconds = 48 * 3600;  // nothing bought at all: the balance is out of reach

// The level at which an item counts as bought out, limited by the rows it has: a top of 50 with 40
// rows gives 40.
int32_t topOf(const stage::Item& item) {
    return std::min<int32_t>(item.top, static_cast<int32_t>(item.rows.size()));
}

// Holds the state of one run. It is used once: run() neither resets the counters nor clears the
// rows.
class Player {
public:
    Player(app::App& app, const Config& config) : app_(app), cfg_(config) {}

    Run run() {
        started_ = Clock::now();
        startTime_ = app_.engine().time();
        // A stored value below 1 is read as 1, here and in rebirths(), so the difference counts
        // rebirths correctly on a new save: 0 at the start and 3 later gives 2.
        startReb_ = std::max(1, app_.store().getInt(core::keys::reb.str()));
        // Listed before play begins, so that a rebirth the run does not get to still appears in
        // the result, with time -1.
        for (int i = 1; i <= cfg_.rebirths; ++i) expect("rebirth " + std::to_string(i));
        while (run_.ending.empty()) step();
        run_.gameSeconds = now();
        run_.wallSeconds = std::chrono::duration<double>(Clock::now() - started_).count();
        run_.rebirths = rebirths();
        run_.finalStage = rulesNow() ? rulesNow()->name : "loading";
        run_.finalMultiplier = app_.store().getInt(core::keys::reb.str());
        // The last period has no following scene change to close it, so it is closed here.
        if (!run_.periods.empty()) run_.periods.back().to = now();
        sample(rulesNow());
        // Reached milestones by time, then the rest in the order they could come.
        std::stable_sort(run_.milestones.begin(), run_.milestones.end(),
                         [](const Milestone& a, const Milestone& b) {
                             // Time -1 means unreached and sorts last; two unreached ones compare
                             // equal, so the stable sort keeps their listed order. Times -1, 50,
                             // 20 become 20, 50, -1.
                             if (a.time < 0 || b.time < 0) return a.time >= 0 && b.time < 0;
                             return a.time < b.time;
                         });
        if (cfg_.progress) {
            showProgress(true);
            if (cfg_.progressOnTerminal) *cfg_.progress << "\n";
        }
        return run_;
    }

private:
    double now() const { return app_.engine().time() - startTime_; }
    int rebirths() const {
        return std::max(1, app_.store().getInt(core::keys::reb.str())) - startReb_;
    }
    const StageRules* rulesNow() { return stageOfScene(app_.engine().sceneIndex()); }
    // Keeps the milestones of different rounds apart by name: nothing in the first round, "round
    // 2: " after one rebirth.
    std::string roundPrefix() const {
        int r = rebirths();
        return r == 0 ? "" : "round " + std::to_string(r + 1) + ": ";
    }

    // The taps come before the frame, so the frame already sees their effect, and the decision
    // comes after it, on an up-to-date store.
    void step() {
        const StageRules* rules = rulesNow();
        // After a scene change both are unset until playStage has looked for the tap button, so no
        // tap is aimed at a button of the old scene. The fraction of a tap left over is carried in
        // tapDebt_: at 5 taps a second and 60 frames each frame adds about 0.083, giving a tap
        // roughly every twelfth frame.
        if (rules && (!tapButton_.empty() || tapThroughHandler_)) {
            engine::Scene& scene = *app_.engine().scene();
            // A scene without a tap button is tapped through the handler such a button calls.
            for (tapDebt_ += cfg_.tapsPerSecond / frameRate(); tapDebt_ >= 1; tapDebt_ -= 1)
                tapThroughHandler_ ? scene.invoke(rules->tapHandler) : scene.click(tapButton_);
        }
        double dt = 1.0 / frameRate();
        // The clock moves by the same step the frame is given, so the two agree however fast the
        // frames are computed.
        app_.clock += dt;
        app_.frame(dt);
        if (++frames_ % 512 == 0) showProgress(false);
        if (now() >= nextDecision_) {
            // Counted from now rather than from the time that was due, so a long frame is not
            // followed by a burst of decisions.
            nextDecision_ = now() + kDecideEvery;
            decide();
        }
    }

    // Falls back to the game's standard rate when the engine names none, which also keeps step()
    // from dividing by zero.
    int frameRate() {
        int fps = app_.engine().targetFrameRate();
        return fps > 0 ? fps : core::kTargetFrameRate;
    }

    // The order matters: the scene change is noted first, because the endings and playStage below
    // rely on the periods, milestones and sceneSince_ it updates. Setting run_.ending is what
    // stops the loop in run().
    void decide() {
        app_.device().takeLog();  // the run keeps no log; a long one would fill memory
        int scene = app_.engine().sceneIndex();
        const StageRules* rules = stageOfScene(scene);
        noteSceneChange(scene, rules);
        if (!run_.ending.empty()) return;
        // The rebirth count alone is not enough: the run is complete once the farm is open again.
        // This is the one place that marks it complete.
        if (rebirths() >= cfg_.rebirths && rules && rules->stage == core::Stage::Farm) {
            run_.complete = true;
            run_.ending = "done: " + std::to_string(rebirths()) + " rebirth(s)";
            return;
        }
        if (now() > cfg_.maxGameSeconds) {
            char hours[32];
            std::snprintf(hours, sizeof hours, "%g", cfg_.maxGameSeconds / 3600);
            run_.ending = std::string("stopped after ") + hours + " game hours";
            return;
        }
        if (cfg_.stopWhen && cfg_.stopWhen(run_)) {
            run_.ending = "stopped early";
            return;
        }
        // Handled before the check for missing rules, so that waiting here is allowed for a while
        // instead of ending the run at once.
        if (scene == core::scenes::kLoading) {
            if (now() - sceneSince_ > kLoadingPatience)
                run_.ending = "the loading scene did not open a stage";
            return;
        }
        if (!rules) {
            run_.ending = "no autoplay rules for scene " + std::to_string(scene);
            return;
        }
        playStage(*rules, rules->balance(app_.balances()));
    }

    // The pressable buttons on screen that call one of the handlers, pressed once each.
    static void pressShown(engine::Scene& scene, const std::vector<std::string>& handlers) {
        std::vector<std::string> names;
        for (const auto& o : scene.objects())
            if (o->kind == engine::Kind::Button && !o->isClone && o->visible() && o->interactable &&
                std::find(handlers.begin(), handlers.end(), o->handler) != handlers.end())
                names.push_back(o->name);
        for (const std::string& n : names) scene.click(n);  // a press may add objects
    }

    // Takes hidden buttons too, unlike pressShown. An empty result makes playStage tap through the
    // handler instead.
    static std::string buttonCalling(const engine::Scene& scene, const std::string& handler) {
        for (const auto& o : scene.objects())
            if (o->kind == engine::Kind::Button && !o->isClone && o->handler == handler)
                return o->name;
        return "";
    }

    // Does the bookkeeping of a move between scenes, once per change. A scene without rules, such
    // as loading, opens no period; the one before is extended until the next stage opens.
    void noteSceneChange(int scene, const StageRules* rules) {
        if (scene == lastScene_) return;
        sceneSince_ = now();
        if (!run_.periods.empty()) run_.periods.back().to = now();
        if (rules) run_.periods.push_back({rebirths() + 1, rules->name, now(), now()});
        // The button's name belongs to the scene just left, so playStage has to look it up again.
        tapButton_.clear();
        tapThroughHandler_ = false;
        if (rules && lastRules_ && rules != lastRules_ && exitPressedAt_ >= 0 &&
            !lastRules_->exit.milestone.empty())
            reach(lastRules_->exit.milestone, exitRound_, exitPressedAt_, lastRules_->exit.handler);
        // lastRules_ is kept through scenes without rules, so going from one stage through loading
        // to another still counts as leaving the first. The exit's milestone is recorded above,
        // before exitPressedAt_ is cleared, and carries the time of the press rather than of the
        // arrival.
        if (rules) {
            lastRules_ = rules;
            exitPressedAt_ = -1;
            // The farm after the last rebirth ends the run: nothing of it is awaited.
            if (rebirths() < cfg_.rebirths || rules->stage != core::Stage::Farm)
                expectStage(*rules);
        }
        lastScene_ = scene;
        // Goes one by one, so a count that rises from 0 to 2 between two scene changes marks both
        // "rebirth 1" and "rebirth 2".
        int r = rebirths();
        for (; seenRebirths_ < r; ++seenRebirths_)
            reach("rebirth " + std::to_string(seenRebirths_ + 1), "");
    }

    // One decision on a stage: clear the panels, find how to tap, note what has been reached, then
    // either wait for a pressed exit or buy at most one offer.
    void playStage(const StageRules& rules, const stage::Balance& balance) {
        engine::Scene& scene = *app_.engine().scene();
        pressShown(scene, rules.closeHandlers);
        if (cfg_.ads) pressShown(scene, rules.adHandlers);
        // Searched again on each decision until one is found, so a button that appears later takes
        // over from the direct call of the handler.
        if (tapButton_.empty()) tapButton_ = buttonCalling(scene, rules.tapHandler);
        tapThroughHandler_ = tapButton_.empty();
        noteMilestones(rules, balance);
        if (now() >= nextSample_) sample(&rules);
        // With an exit pending nothing is bought. The confirming button is pressed when it shows,
        // and a stage that is not left within the patience ends the run.
        if (exitPressedAt_ >= 0) {
            if (!rules.exit.confirm.empty()) pressShown(scene, {rules.exit.confirm});
            if (now() - exitPressedAt_ > kExitPatience)
                run_.ending = "pressing " + rules.exit.handler + " did not leave the " + rules.name;
            return;
        }
        Market market = survey(rules, balance, app_.store(), cfg_.tapsPerSecond);
        // Refused offers are removed before the choice; otherwise the same one could be picked on
        // each decision and keep the others from being bought.
        for (auto it = market.offers.begin(); it != market.offers.end();)
            it = blocked(it->handler) ? market.offers.erase(it) : it + 1;
        const Offer* pick = choose(market, cfg_.strategy, balance, rules, app_.store());
        next_ = nextMilestone(market, rules, balance);
        if (pick && buy(rules, balance, *pick, scene)) {
            // Only a purchase that went through resets the idle time. The stall test runs just
            // when there was nothing to pick, so a refused press does not end the run by itself.
            lastProgress_ = now();
        } else if (!pick && stalled(market)) {
            run_.ending = "stuck on the " + rules.name + ": nothing bought for " +
                          std::to_string(static_cast<long>((now() - lastProgress_) / 60)) +
                          " game minutes";
        }
    }

    // Two limits: with some income the run may idle for 48 hours, without any for one. Two idle
    // hours therefore end a run that earns nothing, but not one still saving up.
    bool stalled(const Market& m) const {
        double idle = now() - lastProgress_;
        if (idle > kGiveUpSeconds) return true;
        for (const auto& [field, rate] : m.income)
            if (rate > 0) return false;
        return idle > kStallSeconds;
    }

    bool blocked(const std::string& handler) const {
        auto it = blockedUntil_.find(handler);
        return it != blockedUntil_.end() && now() < it->second;
    }

    // Presses the offer's handler; true when the game took the money: an item's level rose, or
    // a pack or an exit without a level lowered the first currency it costs.
    bool buy(const StageRules& rules, const stage::Balance& balance, const Offer& offer,
             engine::Scene& scene) {
        // An offer is known by its handler alone, so it is looked up both as an item and as a
        // pack; an item is judged by its level, anything else by the money held.
        const stage::Item* item = balance.item(offer.handler);
        const stage::Pack* pack = balance.pack(offer.handler);
        std::string paidIn = offer.cost.empty() ? "" : offer.cost.front().first;
        // The level and the holding must be read before the handler runs, since it changes the
        // store they come from.
        int32_t before = item ? storeLevel(app_.store(), rules.stage, item->level) : 0;
        double heldBefore = storeValue(app_.store(), rules.stage, paidIn);
        if (!scene.invoke(rules.component + "." + offer.handler)) {
            // A handler that could not be called is blocked until kNever, while one that ran
            // without selling is tried again after a minute.
            blockedUntil_[offer.handler] = kNever;
            return false;
        }
        int32_t after = item ? storeLevel(app_.store(), rules.stage, item->level) : 0;
        bool bought =
            item ? after == before + 1 : storeValue(app_.store(), rules.stage, paidIn) < heldBefore;
        if (!bought) {
            blockedUntil_[offer.handler] = now() + kRetryBlocked;
            return false;
        }
        // Starts the wait in playStage, and keeps the round's prefix for the milestone that is
        // recorded after the scene has changed.
        if (offer.exit) {
            exitPressedAt_ = now();
            exitRound_ = roundPrefix();
        }
        for (const auto& [field, amount] : offer.cost) addSpent(rules, field, amount);
        // What a pack gives was bought, not earned, so it is booked as negative spending: a pack
        // of 100 raises the holding by 100, and the -100 cancels it in push().
        if (pack) addSpent(rules, pack->gets, -pack->amount);
        Row row = rowNow(rules.name);
        row.handler = offer.handler;
        row.name = rules.itemName(offer.handler, scene);
        // Level 0 marks rows that have none to show: packs and exits.
        row.level = item && !offer.exit ? after : 0;
        row.cost = offer.cost;
        push(std::move(row));
        // Noted at once, so a milestone reached by this purchase carries its time and not that of
        // the next decision.
        noteMilestones(rules, balance);
        return true;
    }

    // A field that is no currency of this stage is ignored.
    void addSpent(const StageRules& rules, const std::string& field, double amount) {
        if (const Currency* c = rules.currency(field))
            spent_[static_cast<size_t>(c->coin)] += amount;
    }

    // ---- Milestones ----

    void expect(const std::string& name, const std::string& handler = {}) {
        // Names are unique: asking for one that is already listed leaves its place, time and
        // handler as they are.
        for (const Milestone& m : run_.milestones)
            if (m.name == name) return;
        run_.milestones.push_back({name, -1, handler});
    }

    // Adds the milestone if it was not expected, then sets its time once; later calls change
    // nothing, so callers may repeat them freely. A negative time given means now.
    void reach(const std::string& name, const std::string& prefix, double at = -1,
               const std::string& handler = {}) {
        std::string full = prefix + name;
        expect(full, handler);
        for (Milestone& m : run_.milestones)
            if (m.name == full && m.time < 0) m.time = at >= 0 ? at : now();
    }

    // By the names the player sees; the moon's, whose ladders share the farm's titles, say so.
    std::string itemMilestone(const StageRules& rules, const stage::Item& item) const {
        bool ladder = false;
        for (const stage::Item& l : rules.balance(app_.balances()).ladders)
            if (l.handler == item.handler) ladder = true;
        std::string where = rules.stage == core::Stage::Farm ? "" : rules.name + ": ";
        return where + rules.itemName(item.handler, *app_.engine().scene()) +
               (ladder ? " (ladder top)" : " (bought out)");
    }

    // Lists what this stage has to offer as soon as it opens, so that goals not reached show in
    // the result. The exit is left out of the items because it has a milestone name of its own.
    void expectStage(const StageRules& rules) {
        const stage::Balance& balance = rules.balance(app_.balances());
        std::string p = roundPrefix();
        // Rebirth milestones stay last: insert the stage's before them.
        std::vector<Milestone> tail;
        // Takes the unreached rebirths off the end and puts them back last. Inserting at the front
        // of tail keeps their order: with "rebirth 1", "rebirth 2" in the list, the stage's goals
        // end up before both.
        while (!run_.milestones.empty() && run_.milestones.back().name.rfind("rebirth ", 0) == 0 &&
               run_.milestones.back().time < 0) {
            tail.insert(tail.begin(), run_.milestones.back());
            run_.milestones.pop_back();
        }
        if (!rules.firstPurchase.first.empty())
            expect(p + rules.firstPurchase.second, rules.firstPurchase.first);
        for (const stage::Item* item : balance.items())
            if (item->handler != rules.exit.handler)
                expect(p + itemMilestone(rules, *item), item->handler);
        if (!rules.exit.milestone.empty()) expect(p + rules.exit.milestone, rules.exit.handler);
        for (Milestone& m : tail) run_.milestones.push_back(m);
    }

    // Reads the levels from the store instead of trusting the purchases, so a level raised in
    // another way counts too.
    void noteMilestones(const StageRules& rules, const stage::Balance& balance) {
        std::string p = roundPrefix();
        for (const stage::Item* item : balance.items()) {
            int32_t level = storeLevel(app_.store(), rules.stage, item->level);
            if (item->handler == rules.firstPurchase.first && level >= 1)
                reach(rules.firstPurchase.second, p, -1, item->handler);
            if (item->handler != rules.exit.handler && level >= topOf(*item))
                reach(itemMilestone(rules, *item), p, -1, item->handler);
        }
    }

    // The unreached milestone of this stage nearest to being affordable, and how near.
    struct Next {
        std::string name;
        double fraction = 0;
    };
    // Only the progress line uses this; it has no influence on what is bought. Blocked offers are
    // already gone from the market at this point.
    Next nextMilestone(const Market& m, const StageRules& rules, const stage::Balance& balance) {
        Next best;
        for (const Offer& o : m.offers) {
            // A pack has no milestone to head for.
            if (o.pack) continue;
            const stage::Item* item = balance.item(o.handler);
            std::string name = o.exit || !item ? rules.exit.milestone : itemMilestone(rules, *item);
            // Turns the offer's share into a bar position: a share of 4 gives 0.25, 0.5 is capped
            // at 1, and 0 counts as fully affordable rather than being divided by.
            double f = o.share > 0 ? std::min(1.0, 1 / o.share) : 1;
            if (best.name.empty() || f > best.fraction) best = {name, f};
        }
        return best;
    }

    // ---- Timeline ----

    std::array<double, kCoins> coins() const {
        // Reads the currencies of all stages, not just the current one, so each row has every coin
        // in its place whichever scene is open.
        std::array<double, kCoins> out{};
        for (const StageRules& s : allStages())
            for (const Currency& c : s.currencies)
                out[static_cast<size_t>(c.coin)] = storeValue(app_.store(), s.stage, c.field);
        return out;
    }

    // Leaves the earned totals to push() and the income to sample().
    Row rowNow(const std::string& stageName) const {
        Row r;
        r.time = now();
        r.stage = stageName;
        r.coins = coins();
        r.rebirths = rebirths();
        return r;
    }

    // Every row adds what was earned since the row before: the change of a holding plus what was
    // spent of it meanwhile (a wipe by the rebirth earns nothing).
    void push(Row r) {
        // With 100 held at the last row, 80 spent since and 50 held now, 50 - 100 + 80 = 30 was
        // earned. A wipe from 100 to 50 with nothing spent gives -50, which counts as 0. The
        // spending is then cleared, since it belongs to this row alone.
        for (size_t i = 0; i < kCoins; ++i) {
            earned_[i] += std::max(0.0, r.coins[i] - lastCoins_[i] + spent_[i]);
            spent_[i] = 0;
        }
        lastCoins_ = r.coins;
        r.earned = earned_;
        run_.rows.push_back(std::move(r));
    }

    // Adds a row with the average income since the previous sample. Purchase rows in between do
    // not shift that window: 300 earned at 60 s and 900 at 120 s give 10 per second.
    void sample(const StageRules* rules) {
        Row r = rowNow(rules ? rules->name : "loading");
        // Avoids two rows for one moment, as when the run ends right after a purchase.
        if (!run_.rows.empty() && run_.rows.back().time == r.time) return;
        push(std::move(r));
        // The totals are filled in by push(), so the income is worked out on the stored row; the
        // reference holds until the next push.
        Row& row = run_.rows.back();
        double dt = row.time - lastSampleTime_;
        for (size_t i = 0; i < kCoins; ++i)
            row.income[i] = dt > 0 ? (row.earned[i] - earnedAtSample_[i]) / dt : 0;
        earnedAtSample_ = row.earned;
        lastSampleTime_ = row.time;
        nextSample_ = row.time + cfg_.sampleSeconds;
    }

    // ---- Progress ----

    static std::string clockText(double s) {
        // Whole seconds, cut off and split: 90061 becomes "1d 01:01:01".
        long t = static_cast<long>(s);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%ldd %02ld:%02ld:%02ld", t / 86400, t / 3600 % 24,
                      t / 60 % 60, t % 60);
        return buf;
    }

    void showProgress(bool final) {
        if (!cfg_.progress) return;
        auto wall = Clock::now();
        // Limited by wall time, because game time runs far ahead of it: four updates a second on a
        // terminal, one line in five seconds elsewhere. The final call ignores the limit so that
        // the last state is shown.
        auto every =
            cfg_.progressOnTerminal ? std::chrono::milliseconds(250) : std::chrono::seconds(5);
        if (!final && wall - lastShown_ < every) return;
        lastShown_ = wall;
        double elapsed = std::chrono::duration<double>(wall - started_).count();
        const StageRules* rules = rulesNow();
        auto c = coins();
        std::string amounts;
        if (rules)
            for (const Currency& cur : rules->currencies)
                amounts +=
                    std::string(coinName(cur.coin)) + " " +
                    core::formatAmount(static_cast<float>(c[static_cast<size_t>(cur.coin)])) + "  ";
        // The fraction stays within 0 and 1, so filled is 0 to 20 and the rest of the bar cannot
        // go negative: 0.37 gives 7 marks and 13 dots.
        int filled = static_cast<int>(std::lround(next_.fraction * 20));
        std::string bar = std::string(static_cast<size_t>(filled), '#') +
                          std::string(static_cast<size_t>(20 - filled), '.');
        char speed[32];
        // Game seconds played per real second, with 0 shown while no real time has passed.
        std::snprintf(speed, sizeof speed, "%.0f", elapsed > 0 ? now() / elapsed : 0.0);
        *cfg_.progress << (cfg_.progressOnTerminal ? "\r\x1b[K" : "")
                       << (rules ? rules->name : "loading") << "  " << clockText(now()) << "  "
                       << amounts << "rebirths " << rebirths() << "/" << cfg_.rebirths << "  ["
                       << bar << "] " << next_.name << "  " << speed << " game s/s"
                       << (cfg_.progressOnTerminal ? "" : "\n") << std::flush;
    }

    // Borrowed: the caller's app must outlive the player. The configuration is copied, but its
    // progress stream still belongs to the caller.
    app::App& app_;
    Config cfg_;
    Run run_;
    Clock::time_point started_, lastShown_;
    double startTime_ = 0;
    int32_t startReb_ = 1;
    uint64_t frames_ = 0;
    // Game seconds since the start, apart from tapDebt_, which counts taps. Starting at 0 makes
    // the first decision and sample due at once.
    double tapDebt_ = 0, nextDecision_ = 0, nextSample_ = 0, lastSampleTime_ = 0, lastProgress_ = 0,
           sceneSince_ = 0;
    std::string tapButton_;
    bool tapThroughHandler_ = false;
    // Indexed by coin: the holdings at the last row, what was spent since then, the total earned
    // so far, and that total at the last sample.
    std::array<double, kCoins> lastCoins_{}, spent_{}, earned_{}, earnedAtSample_{};
    int lastScene_ = -2;
    int seenRebirths_ = 0;
    const StageRules* lastRules_ = nullptr;
    // Negative while no exit is pending; 0 or more is the moment it was pressed.
    double exitPressedAt_ = -1;
    std::string exitRound_;
    // By handler, the game time until which playStage leaves the offer out.
    std::map<std::string, double> blockedUntil_;
    Next next_;
};

}  // namespace

Run play(app::App& app, const Config& config) {
    return Player(app, config).run();
}

}  // namespace autoplay
