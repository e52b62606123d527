// StageController: its fields by name, what it binds and registers, and the lifecycle hooks.
#include "stage/controller.h"

#include "core/saved_fields.h"
#include "engine/engine.h"

namespace stage {

namespace {

// A field the stage does not save gives a default-constructed key instead of a failure, so callers
// may pass any field name without testing it first.
core::Key keyOf(core::Stage stage, const std::string& field) {
    const core::SavedField* s = core::savedField(stage, field);
    return s ? s->key : core::Key{};
}

// `shared` is taken by value, so the stage's own fields are appended to a copy, after the shared
// ones. The entries refer to the controllers' members rather than holding values.
core::Fields joined(core::Fields shared, const core::Fields& own) {
    for (const auto& e : own.entries()) shared.add(e.name, e.ref);
    return shared;
}

}  // namespace

#define F(member) STAGE_FIELD(StageController, member)

const core::FieldList<StageController>& StageController::sharedFields() {
    // Built once, on the first call, and not tied to an instance: schemaFor() reads its names and
    // types without a controller, while the constructor binds it to one to get the actual members.
    static const core::FieldList<StageController> list = {
        F(egg),        F(eggmiktar),   F(rebirthCarpan), F(moon),      F(dil),
        F(tutstarter), F(reklamdeger), F(saver),         F(cloudsave),
    };
    return list;
}

#undef F

// Members are initialised in the order of their declaration in the class, not of this list.
// describeStage() reads stage_, balance_ and fields_, so these must stay declared before save_.
// The balance and the texts are kept by reference and must outlive the controller.
StageController::StageController(core::Services& services, StageData data, core::Fields own)
    : services_(services),
      prefs_(services.store),
      stage_(data.stage),
      balance_(data.balance),
      texts_(data.texts),
      fields_(joined(sharedFields().bind(*this), own)),
      purchases_(data.balance, data.stage, services.store),
      notices_(data.balance.notices),
      tutorialKey_(keyOf(data.stage, "tutstarter")),
      rewards(services_, egg, keyOf(data.stage, "egg"), dil),
      save_(services_, describeStage(fields_)) {}

StageSchema StageController::schemaFor(
    core::Stage stage, const std::vector<std::pair<std::string_view, FieldType>>& own,
    std::span<const std::string_view> routines) {
    StageSchema s;
    auto add = [&](std::string_view name, FieldType type) {
        // Assigning through the index means that a stage's own field with a shared name replaces
        // the shared entry, as the own ones are added second. A field counts as saved when the
        // stage's saved-field table has it.
        s.fields[std::string(name)] = {type, core::savedField(stage, name) != nullptr};
    };
    for (const auto& [name, type] : sharedFields().types()) add(name, type);
    for (const auto& [name, type] : own) add(name, type);
    s.routines.insert(routines.begin(), routines.end());
    return s;
}

persistence::StageDescription StageController::describeStage(const core::Fields& fields) {
    persistence::StageDescription d = persistence::describe(stage_);
    const auto& currencies = info().currencies;
    // The description has room for two currencies: index 0 fills `first`, index 1 fills `second`,
    // and a third would be ignored. With a single currency, `second` stays as
    // persistence::describe() left it.
    for (size_t i = 0; i < currencies.size() && i < 2; ++i) {
        const Currency& c = currencies[i];
        persistence::Currency& to = i == 0 ? d.first : d.second;
        to.owned = fields.get<float>(c.owned);
        to.key = keyOf(stage_, c.owned);
        to.perCycle = fields.get<float>(c.perCycle);
        to.cycleSeconds = fields.get<int32_t>(c.cycle);
    }
    d.rebirthCarpan = &rebirthCarpan;
    d.dil = &dil;
    d.moon = &moon;
    d.saver = &saver;
    d.cloudsave = &cloudsave;
    d.fields = fields;
    // This runs during construction, when resetPanel_ is still null. The lambda therefore captures
    // `this` and looks the panel up when it is called, after bind() has set it; a stage with no
    // such panel skips the closing.
    d.closeResetConfirm = [this] {
        if (resetPanel_) closePanel(*resetPanel_);
    };
    d.restart = [this] { leave(); };
    return d;
}

void StageController::bind(engine::Binder& b) {
    tutmenu = b.panel("tutmenu");
    tuttext = b.label("tuttext");
    rebirthTextStat = b.label("rebirthTextStat");
    CloudSaveButtonActive = b.button("CloudSaveButtonActive");
    CloudSaveButtonDeactive = b.button("CloudSaveButtonDeactive");
    moneyplusButton = b.button("moneyplusButton");
    rateText = b.label("rateText");
    payoutBar = b.slider("payoutBar");
    firstTapHint = b.panel("firstTapHint");
    firstUpgradeHint = b.panel("firstUpgradeHint");
    // A stage with fewer currencies than payout slots leaves the remaining slots' `info` null,
    // which the routine hooks below test for.
    for (size_t i = 0; i < payouts_.size() && i < info().currencies.size(); ++i)
        bindPayout(payouts_[i], info().currencies[i], b);
    perTap_ = fields_.get<float>(info().perTap);
    perTapKey_ = keyOf(stage_, info().perTap).str();
    perTapLabel_ = b.label(info().perTapLabel);
    sliders_.clear();
    // The empty third value says that no level has been written into the slider yet, so no real
    // level, 0 included, can be mistaken for one already shown.
    for (const auto& [slider, level] : info().sliders)
        sliders_.push_back({b.slider(slider), fields_.get<int32_t>(level), std::nullopt});
    panels_.clear();
    for (const Panel& p : info().panels) panels_.push_back(bindPanel(p, b));
    toggles_.clear();
    for (const Toggle& t : info().toggles)
        toggles_.push_back({&t, b.panel(t.panel), fields_.get<bool>(t.flag)});
    // Must follow the loop that fills panels_: resetPanel_ points into a sub-panel vector there,
    // and a later push_back could move the elements and leave it dangling. Only direct sub-panels
    // of main panels are searched.
    for (const OpenPanel& p : panels_)
        for (const OpenPanel& sub : p.subPanels)
            if (sub.info->panel == info().resetPanel) resetPanel_ = &sub;
    resetCover_ = info().resetCover.object.empty() ? nullptr : b.object(info().resetCover.object);
    leaveCover_ = info().leaveCover.object.empty() ? nullptr : b.object(info().leaveCover.object);
    highlights_.clear();
    for (const std::string& h : info().tutorialHighlights) highlights_.push_back(b.object(h));

    rewards.bind(b, *this);
    save_.bind(b, *this);
    notices_.bind(b, *this);
    Purchases::Hooks hooks;
    hooks.play = [this](core::Cue c) { services_.play(c); };
    // Each bound currency offers its payout under the routine name from the balance file. The
    // index is captured by value because `i` is gone by the time the routine starts.
    for (size_t i = 0; i < payouts_.size(); ++i)
        if (payouts_[i].info)
            hooks.routines.push_back({payouts_[i].info->routine, [this, i] { startPayout(i); }});
    for (Purchases::Routine& r : stageRoutines()) hooks.routines.push_back(std::move(r));
    // The address is passed, not the value, so that purchases see the flag change when the scene
    // is left later on.
    hooks.leaving = &leaving_;
    purchases_.bind(fields_, notices_, std::move(hooks), b, type);
    firstPurchase_ = purchases_.itemIndex(info().firstPurchase);
    // Every number and flag: cheap to compare, and the refresh reads most of them.
    fieldWatch_ = {};
    // String fields are left out of this loop; purchases_ is handed the same watch afterwards for
    // its texts.
    for (const auto& e : fields_.entries())
        if (!std::holds_alternative<std::string*>(e.ref)) fieldWatch_.add(e.ref);
    purchases_.watchTexts(fieldWatch_);
}

void StageController::bindPayout(Payout& p, const Currency& c, engine::Binder& b) {
    p.info = &c;
    p.owned = fields_.get<float>(c.owned);
    p.perCycle = fields_.get<float>(c.perCycle);
    p.cycle = fields_.get<int32_t>(c.cycle);
    p.flag = fields_.get<bool>(c.flag);
    p.ownedKey = keyOf(stage_, c.owned).str();
    p.perCycleKey = keyOf(stage_, c.perCycle).str();
    p.cycleKey = keyOf(stage_, c.cycle).str();
    p.label = b.label(c.label);
    p.perCycleLabel = b.label(c.perCycleLabel);
    p.cycleLabel = b.label(c.cycleLabel);
    p.points = b.childrenOf(c.spawnPoints);
    // Only the first child serves as the falling egg; a parent without children leaves the
    // template null.
    std::vector<Object*> templates = b.childrenOf(c.templates);
    p.templ = templates.empty() ? nullptr : templates.front();
}

// Recurses through the sub-panels, so the result mirrors the tree in the balance. `info` points
// into that balance, not to a copy.
StageController::OpenPanel StageController::bindPanel(const Panel& p, engine::Binder& b) {
    OpenPanel out;
    out.info = &p;
    out.panel = b.panel(p.panel);
    for (const Panel& sub : p.subPanels) out.subPanels.push_back(bindPanel(sub, b));
    return out;
}

// Call after bind(): the handlers come from panels_ and toggles_ and keep references to their
// elements, so neither vector may be rebuilt or grown while the table is in use.
void StageController::registerHandlers(engine::HandlerTable& t) {
    using Handler = void (StageController::*)();
    const std::pair<const char*, Handler> shared[] = {
        {"moneyUp", &StageController::moneyUp},
        {"tutac", &StageController::tutac},
        {"tut", &StageController::tut},
        {"tutkapat", &StageController::tutkapat},
        {"DiscordURL", &StageController::DiscordURL},
        {"PatreonURL", &StageController::PatreonURL},
        {"moneyplus", &StageController::moneyplus},
    };
    // `fn = fn` copies the member pointer into the lambda, which outlives the local array.
    for (const auto& [name, fn] : shared) t.add(type, name, [this, fn = fn] { (this->*fn)(); });
    for (const OpenPanel& p : panels_) registerPanel(t, p, nullptr);
    for (const BoundToggle& g : toggles_) t.add(type, g.info->handler, [this, &g] { toggle(g); });
    t.add(type, info().resetConfirm, [this] { resetGame(); });
    save_.registerHandlers(t, type);
    purchases_.registerHandlers(t, type);
}

void StageController::registerPanel(engine::HandlerTable& t, const OpenPanel& p,
                                    const OpenPanel* parent) {
    // An empty `open` gets no opening handler, but the closing one below is still registered. `p`
    // refers to an element held by panels_, so capturing it by reference outlasts this call.
    if (!p.info->open.empty())
        t.add(type, p.info->open, [this, &p, parent] {
            if (parent)
                openSubPanel(*parent, p);
            else
                openPanel(p);
        });
    t.add(type, p.info->close, [this, &p] { closePanel(p); });
    // Each sub-panel gets its immediate parent, which is what makes its opening handler choose
    // openSubPanel(); main panels come in with null.
    for (const OpenPanel& sub : p.subPanels) registerPanel(t, sub, &p);
}

void StageController::onApplicationPause(bool paused) {
    save_.onApplicationPause(paused);
}

void StageController::onApplicationQuit() {
    save_.onApplicationQuit();
}

void StageController::startNotice(std::string_view name) {
    notices_.start(notices_.indexOf(name));
}

std::vector<persistence::StartPrice> StageController::startPrices(const Balance& balance,
                                                                  core::Stage stage) {
    std::vector<persistence::StartPrice> out;
    for (const Item* item : balance.items()) {
        if (item->price.empty()) continue;
        const core::SavedField* saved = core::savedField(stage, item->price);
        // A price is listed only if its field is saved and also has a cloud variable; a price
        // saved locally alone is skipped, as is an item without a price field.
        if (saved && !saved->cloud.empty())
            out.push_back({std::string(saved->cloud), item->defaultPrice});
    }
    return out;
}

void StageController::log(const std::string& line) {
    services_.device.log(line);
}

}  // namespace stage
