/*
 * Copies a stage's values between its fields, the local store and the cloud variables, and runs
 * the menus, the recovery question and the timed routines around that. Save() writes the
 * CloudVariables lists to the cloud and UpdateAccept() reads them back; a state variable without a
 * usable field falls back to its store key. The values belong to the stage and are reached through
 * the pointers in stage_. Among them, cloudsave is the switch that SaveAuto() tests in each round
 * and that the question turns off. bind() has to come before the handlers and routines, which use
 * the objects it finds.
 */
#include "persistence/cloud_save_flow.h"

#include <charconv>

#include "core/format.h"
#include "engine/engine.h"
#include "i18n/language.h"
#include "i18n/text_table.h"
#include "i18n/texts.h"

namespace persistence {

namespace {

using platform::CloudType;
namespace k = core::keys;

// Goes to the log only, so it has no translations.
constexpr const char* kNoInternet = "Error. Check internet connection!";

// Guards the std::get calls in copyToCloud() and restoreOne(), which would throw if the field
// pointed to another type than the cloud variable has.
bool typeMatches(const FieldRef& f, CloudType t) {
    switch (t) {
        case CloudType::Int:
            return std::holds_alternative<int32_t*>(f);
        case CloudType::Float:
            return std::holds_alternative<float*>(f);
        case CloudType::String:
            return std::holds_alternative<std::string*>(f);
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new type is not handled.
    return false;
}

// Null means there is nothing to tell the player; showProblem() then clears the status label.
const i18n::Text* problemText(platform::CloudProblem p) {
    using platform::CloudProblem;
    switch (p) {
        case CloudProblem::None:
            return nullptr;
        case CloudProblem::Unreachable:
            return &i18n::texts::cloudUnreachable;
        case CloudProblem::WrongPassword:
            return &i18n::texts::cloudWrongPassword;
        case CloudProblem::CertificateRefused:
            return &i18n::texts::cloudCertificate;
        case CloudProblem::DocumentRefused:
            return &i18n::texts::cloudDocumentRefused;
        case CloudProblem::ServerRefused:
            return &i18n::texts::cloudRefused;
        case CloudProblem::Busy:
            return &i18n::texts::cloudBusy;
    }
    return nullptr;
}

const i18n::Text* placeName(int32_t flag) {
    if (flag == 0) return &i18n::texts::placeWorld;
    if (flag == 1) return &i18n::texts::placeMoon;
    return nullptr;
}

}  // namespace

// Builds the question from a wording with named gaps. A null checkWording selects the update
// question, and nullopt means that dil leads to no language for the wording. With placeFlag 1 and
// multiplier 3 the gaps get the moon's name and "3"; a flag other than 0 or 1 leaves the place
// empty.
std::optional<std::string> cloudQuestionText(const i18n::Text* checkWording, int32_t dil,
                                             const std::string& date, int32_t placeFlag,
                                             int32_t multiplier) {
    const i18n::Text& wording = checkWording ? *checkWording : i18n::texts::questionUpdate;
    auto lang = i18n::languageOf(dil, wording.others);
    if (!lang) return std::nullopt;
    const i18n::Text* place = placeName(placeFlag);
    // The place name uses the language found for the wording, so the sentence does not mix two.
    return i18n::fill(wording.in(*lang), {{"date", date},
                                          {"place", place ? std::string(place->in(*lang)) : ""},
                                          {"multiplier", std::to_string(multiplier)}});
}

CloudSaveFlow::CloudSaveFlow(core::Services& services, const StageDescription& stage)
    : services_(services),
      stage_(stage),
      cloud_(services.cloud),
      achievements_(services.cloud, services.settings),
      leaderboards_(services.cloud, services.settings) {
    // cloud_ may be null, which means playing without a cloud; the methods that can be entered in
    // that state test it first.
    checkFields();
}

CloudSaveFlow::~CloudSaveFlow() {
    // The subscription made in CloudSave() holds this object. If the scene goes before the sign-in
    // completes, the service would otherwise call into a destroyed flow.
    if (cloud_) cloud_->unsubscribeInitializeComplete(this);
}

// Reports only; the fallback itself is made by field(). Missing fields are gathered into one log
// line, while each wrong type gets its own. Just this stage's state list is checked, because the
// texts and the other stage's values go through the store anyway.
void CloudSaveFlow::checkFields() {
    std::string missing;
    for (const CloudVar& var : CloudVariables::state(stage_.stage)) {
        const FieldRef* f = stage_.fields.find(var.field);
        if (!f)
            missing += " " + var.key();
        else if (!typeMatches(*f, var.type))
            log("persistence: the field given for cloud variable '" + var.key() + "' is not a " +
                platform::typeName(var.type) + "; its store key is used");
    }
    if (!missing.empty())
        log("persistence: no field for cloud variables" + missing + "; their store keys are used");
}

void CloudSaveFlow::bind(engine::Binder& b, engine::Component& owner) {
    // Kept to start routines and to reach the scene, so the owner has to outlive their use here.
    owner_ = &owner;
    CloudMenu = b.object("CloudMenu");
    CloudSaveButtonActive = b.button("CloudSaveButtonActive");
    CloudSaveButtonDeactive = b.button("CloudSaveButtonDeactive");
    cloudloadButton = b.button("cloudloadButton");
    CloudSavePanel = b.object("CloudSavePanel");
    CloudSaveText = b.label("CloudSaveText");
    cloudRecoverButtonText = b.label("cloudRecoverButtonText");
    cloudStayButtonText = b.label("cloudStayButtonText");
    cloudbir = b.button("cloudbir");
    cloudiki = b.button("cloudiki");
    cloudActive = b.object("cloudActive");
    cloudDeactive = b.object("cloudDeactive");
    ErrorInternet = b.object("ErrorInternet");
    creditsPanel = b.object("creditsPanel");
    dilpanel = b.object("dilpanel");
    GameServicesPanel = b.object("GameServicesPanel");
    GameServicesText = b.label("GameServicesText");
    // Looked up but not kept, as no method here changes this button.
    b.button("GooglePlayButton");
    GooglePlayActive = b.object("GooglePlayActive");
    GooglePlayDeactive = b.object("GooglePlayDeactive");
    cloudStatus = b.label("cloudStatus");
    cloudNotice = b.label("cloudNotice");
}

// c is the component type the scene addresses; the moon passes its own, so these act as handlers
// of the stage. UpdateAccept() is also called directly, by the moon's start().
void CloudSaveFlow::registerHandlers(engine::HandlerTable& t, const std::string& c) {
    t.add(c, "CloudMenuAc", [this] { CloudMenuAc(); });
    t.add(c, "CloudMenuKapat", [this] { CloudMenuKapat(); });
    t.add(c, "CloudSaveActive", [this] { CloudSaveActive(); });
    t.add(c, "CloudSaveDeactive", [this] { CloudSaveDeactive(); });
    t.add(c, "CheckCloudSave", [this] { CheckCloudSave(); });
    t.add(c, "UpdateOurData", [this] { UpdateOurData(); });
    t.add(c, "UpdateAccept", [this] { UpdateAccept(); });
    t.add(c, "updatedenied", [this] { updatedenied(); });
    t.add(c, "GameServicesAc", [this] { GameServicesAc(); });
    t.add(c, "GameServicesKapat", [this] { GameServicesKapat(); });
    t.add(c, "SignIn", [this] { SignIn(); });
}

// ---------------------------------------------------------------- cloud menu and switch

void CloudSaveFlow::CloudMenuAc() {
    CloudMenu->setActive(true);
    creditsPanel->setActive(false);
    dilpanel->setActive(false);
    // Optional: a stage may give no callback. The moon gives nosure(), which hides its reset
    // confirmation.
    if (stage_.closeResetConfirm) stage_.closeResetConfirm();
}

void CloudSaveFlow::CloudMenuKapat() {
    CloudMenu->setActive(false);
}

// saver is written to the store so the choice survives a scene change, while cloudsave takes
// effect in the running loop.
void CloudSaveFlow::CloudSaveActive() {
    *stage_.saver = 1;
    services_.prefs().setInt(k::saver, 1);
    CloudSaveButtonActive->setActive(true);
    CloudSaveButtonDeactive->setActive(false);
    *stage_.cloudsave = true;
    // Despite its name this call only connects and loads; the values are sent by a later round of
    // SaveAuto().
    CloudSave();
}

// SaveAuto() is not stopped: with the switch off it goes on in rounds of 3 s without saving, so
// turning the switch on again needs no new routine.
void CloudSaveFlow::CloudSaveDeactive() {
    *stage_.saver = 0;
    services_.prefs().setInt(k::saver, 0);
    CloudSaveButtonActive->setActive(false);
    CloudSaveButtonDeactive->setActive(true);
    *stage_.cloudsave = false;
}

void CloudSaveFlow::GameServicesAc() {
    if (auto text = gameServicesText(achievements_, leaderboards_, *stage_.dil))
        GameServicesText->text = *text;
    // The rows are objects of the scene, so they are filled only once bind() has given an owner
    // that belongs to one.
    if (owner_ && owner_->scene)
        fillGameServicesRows(*owner_->scene, achievements_, leaderboards_, services_.store,
                             *stage_.dil);
    GameServicesPanel->setActive(true);
}

void CloudSaveFlow::GameServicesKapat() {
    GameServicesPanel->setActive(false);
}

// ---------------------------------------------------------------- connecting

void CloudSaveFlow::CloudSave() {
    if (!cloud_) return;
    // Subscribed before initialize(), so a completion reported during that call is not missed.
    cloud_->subscribeInitializeComplete(this, [this] { OnInitializeComplete(); });
    cloud_->initialize(platform::CloudInitOptions{true, true, true});
}

void CloudSaveFlow::OnInitializeComplete() {
    // One completion is enough for each connection. The load that follows brings in the variables
    // that cloudSaveExists() and UpdateAccept() read.
    cloud_->unsubscribeInitializeComplete(this);
    cloud_->load();
}

// ---------------------------------------------------------------- saving

const FieldRef* CloudSaveFlow::field(const CloudVar& var) const {
    // Null tells the caller to use the store key instead, both for a missing field and for one of
    // the wrong type.
    const FieldRef* f = stage_.fields.find(var.field);
    if (!f || !typeMatches(*f, var.type)) return nullptr;
    return f;
}

// The live field wins over the store, since it may be newer than the last write. field() has
// already checked the type, so std::get finds the pointer it asks for. cloud_ must not be null
// here; Save() tests it.
void CloudSaveFlow::copyToCloud(std::span<const CloudVar> vars) {
    core::Prefs prefs = services_.prefs();
    for (const CloudVar& var : vars) {
        const FieldRef* f = field(var);
        std::string key = var.key();
        switch (var.type) {
            case CloudType::Float:
                cloud_->setFloat(key, f ? *std::get<float*>(*f) : prefs.getFloat(var.mirror));
                break;
            case CloudType::Int:
                cloud_->setInt(key, f ? *std::get<int32_t*>(*f) : prefs.getInt(var.mirror));
                break;
            case CloudType::String:
                cloud_->setString(key,
                                  f ? *std::get<std::string*>(*f) : prefs.getString(var.mirror));
                break;
        }
    }
}

// Sets the variables first and then asks for one save, so the values, the language, the place, the
// multiplier and the time stamp are sent together.
void CloudSaveFlow::Save() {
    if (!cloud_) return;
    copyToCloud(CloudVariables::state(stage_.stage));
    // The next-purchase texts are saved from the store, as the localisers read them.
    core::Prefs prefs = services_.prefs();
    for (const CloudVar& var : CloudVariables::texts(stage_.stage))
        cloud_->setString(var.key(), prefs.getString(var.mirror));
    cloud_->setInt(cloudvars::dil.key(), *stage_.dil);
    cloud_->setInt(cloudvars::moon.key(), *stage_.moon);
    // A multiplier of 0 would bring every payout multiplied by it to 0, so the stage's own field
    // is raised to 1 before it is copied.
    if (*stage_.rebirthCarpan == 0) *stage_.rebirthCarpan = 1;
    cloud_->setInt(cloudvars::rebirthCarpan.key(), *stage_.rebirthCarpan);
    CloudVariables::stampSaveTime(*cloud_, services_.device.utcNowSeconds());
    // Finds the cloud key of the stage's first currency by comparing store names. It stays empty
    // if no variable matches, and then the amount is not logged.
    std::string first;
    for (const CloudVar& var : CloudVariables::state(stage_.stage))
        if (var.mirror.name == stage_.first.key.name) first = var.key();
    // Said once the cloud holds the save, not when it is asked for. The scene may be gone by
    // then: the callback holds only what outlives it.
    cloud_->save([device = &services_.device, cloud = cloud_,
                  first](const platform::CloudService::SaveResult& r) {
        if (!r.reachedCloud) return;
        device->log("Kaydedildi");
        if (!first.empty()) device->log(core::floatText(cloud->getFloat(first)));
    });
}

// The store decides here: the field is overwritten with the stored multiplier before it is
// submitted.
void CloudSaveFlow::leaderboardSubmit() {
    *stage_.rebirthCarpan = services_.prefs().getInt(k::reb);
    leaderboards_.submitRebirth(*stage_.rebirthCarpan);
}

void CloudSaveFlow::startSaveAuto() {
    if (owner_) owner_->startRoutine(SaveAuto(), "SaveAuto");
}

// Runs without an end of its own. A round lasts 2 + 1 = 3 s when it saves, 1 + 1 = 2 s when
// offline and 3 s when the switch is off, and then submits the multiplier in all three cases. Each
// branch needs a wait, or the loop would never give control back to the engine.
engine::Routine CloudSaveFlow::SaveAuto() {
    for (;;) {
        if (*stage_.cloudsave && reachable()) {
            cloudDeactive->setActive(false);
            cloudActive->setActive(true);
            co_await engine::wait(2);
            Save();
            co_await engine::wait(1);
        } else if (*stage_.cloudsave) {
            log(kNoInternet);
            cloudDeactive->setActive(true);
            cloudActive->setActive(false);
            co_await engine::wait(1);
            co_await engine::wait(1);
        } else {
            co_await engine::wait(3);
        }
        leaderboardSubmit();
    }
}

// ---------------------------------------------------------------- the question

bool CloudSaveFlow::cloudSaveExists() const {
    // The time text "0" stands for no save. openQuestion() shows the same text as the date when
    // there is no cloud.
    return cloud_ && cloud_->getString(cloudvars::timeWorld.key()) != "0";
}

void CloudSaveFlow::CheckCloudSave() {
    openQuestion(true);
}

void CloudSaveFlow::UpdateOurData() {
    openQuestion(false);
}

// With check true the question opens even offline and uses the stage's own wording if it has one;
// with false it needs a connection and uses the update wording. Automatic saving is off from here,
// so the save being asked about is not overwritten by the next round.
void CloudSaveFlow::openQuestion(bool check) {
    if (!check && !reachable()) {
        log(kNoInternet);
        return;
    }
    *stage_.cloudsave = false;
    if (owner_) owner_->startRoutine(CloudButtons(), "CloudButtons");
    CloudSavePanel->setActive(true);
    int32_t dil = *stage_.dil;
    if (!i18n::write(cloudRecoverButtonText, i18n::texts::recover, dil)) return;
    i18n::write(cloudStayButtonText, i18n::texts::stay, dil);
    // The place comes from the store or from the stage's field, as the stage chooses; the date and
    // the multiplier come from the cloud variables.
    int32_t place = stage_.placeFromStore ? services_.prefs().getInt(k::moon) : *stage_.moon;
    std::string date = cloud_ ? cloud_->getString(cloudvars::timeWorld.key()) : "0";
    int32_t multiplier = cloud_ ? cloud_->getInt(cloudvars::rebirthCarpan.key()) : 0;
    CloudSaveText->text =
        *cloudQuestionText(check ? stage_.cloudQuestion : nullptr, dil, date, place, multiplier);
}

// Holds both buttons for 5 s. Whether a save exists is tested after the wait, so a load that
// finishes meanwhile still counts; without a save only cloudiki becomes usable.
engine::Routine CloudSaveFlow::CloudButtons() {
    cloudbir->interactable = false;
    cloudiki->interactable = false;
    co_await engine::wait(5);
    cloudbir->interactable = cloudSaveExists();
    cloudiki->interactable = true;
}

// Being offline only adds the connection message; the panel closes in either case.
void CloudSaveFlow::updatedenied() {
    if (!reachable()) startErrorInternetSayac();
    CloudSavePanel->setActive(false);
    *stage_.cloudsave = true;
}

// Writes one cloud value to the field, if wanted and of the right type, and to the store. The
// store copy matters even when the field is set: the moon's update() reads levels, prices and
// rates from the store again and would undo a change made to the field alone.
void CloudSaveFlow::restoreOne(const CloudVar& var, bool intoField) {
    core::Prefs prefs = services_.prefs();
    const FieldRef* f = intoField ? field(var) : nullptr;
    std::string key = var.key();
    // A variable without a store name has no copy there and can reach only a field.
    bool mirrored = !var.mirror.name.empty();
    switch (var.type) {
        case CloudType::Float: {
            float v = cloud_->getFloat(key);
            if (f) *std::get<float*>(*f) = v;
            if (mirrored) prefs.setFloat(var.mirror, v);
            break;
        }
        case CloudType::Int: {
            int32_t v = cloud_->getInt(key);
            if (f) *std::get<int32_t*>(*f) = v;
            if (mirrored) prefs.setInt(var.mirror, v);
            break;
        }
        case CloudType::String: {
            std::string v = cloud_->getString(key);
            if (f) *std::get<std::string*>(*f) = v;
            if (mirrored) prefs.setString(var.mirror, v);
            break;
        }
    }
}

void CloudSaveFlow::restore(std::span<const CloudVar> vars, bool intoFields) {
    for (const CloudVar& var : vars) restoreOne(var, intoFields);
}

void CloudSaveFlow::UpdateAccept() {
    if (!cloud_) return;
    // Not awaited: what is copied below is what the earlier loads left in the variables.
    cloud_->load();
    // Tested before the first copy, so an offline attempt leaves the fields and the store as they
    // were.
    if (!reachable()) {
        startErrorInternetSayac();
        return;
    }
    core::Prefs prefs = services_.prefs();
    restore(CloudVariables::state(stage_.stage), true);
    *stage_.moon = cloud_->getInt(cloudvars::moon.key());
    *stage_.dil = cloud_->getInt(cloudvars::dil.key());
    *stage_.rebirthCarpan = cloud_->getInt(cloudvars::rebirthCarpan.key());
    // These three are shared by both stages and are not taken from the lists, so they are stored
    // separately.
    prefs.setInt(k::moon, *stage_.moon);
    prefs.setInt(k::dil, *stage_.dil);
    prefs.setInt(k::reb, *stage_.rebirthCarpan);
    // The texts have no use for fields here: Save() also takes them from the store.
    restore(CloudVariables::texts(stage_.stage), false);
    // The other stage's values go to the store only: this controller has no fields for them.
    if (stage_.recoversOtherStageAlways) {
        restore(CloudVariables::state(stage_.other), false);
        restore(CloudVariables::texts(stage_.other), false);
    } else if (*stage_.moon == 1) {
        // A moon-stage save restored here: the moon scene applies it once more at start.
        restore(CloudVariables::state(stage_.other), false);
        // Written again after the other stage's list, so the recovered place stands even if that
        // list carries the same key.
        prefs.setInt(k::moon, *stage_.moon);
        restore(CloudVariables::texts(stage_.other), false);
        // Read by the moon's start(), which clears the flag and calls UpdateAccept() again with
        // the moon's own fields.
        prefs.setInt(k::MoonCloud, 1);
    }
    *stage_.cloudsave = true;
    CloudSavePanel->setActive(false);
    // Has to come before the restart, which on the moon asks for the loading scene. It sends the
    // restored values back with a new time stamp.
    Save();
    if (stage_.restart) stage_.restart();
}

void CloudSaveFlow::startErrorInternetSayac() {
    if (owner_) owner_->startRoutine(ErrorInternetSayac(), "ErrorInternetSayac");
}

engine::Routine CloudSaveFlow::ErrorInternetSayac() {
    ErrorInternet->setActive(true);
    co_await engine::wait(3);
    ErrorInternet->setActive(false);
}

// ---------------------------------------------------------------- per frame

void CloudSaveFlow::enableCloudLoadButton() {
    // The time text is read again only when the watch reports a change in the cloud; in other
    // frames the remembered answer is used.
    if (cloud_ && cloudWatch_.changed(*cloud_)) cloudSaveSeen_ = cloudSaveExists();
    cloudloadButton->interactable = cloudSaveSeen_;
}

void CloudSaveFlow::showSignInState() {
    bool signedIn = cloud_ && cloud_->isInitialized();
    GooglePlayActive->setActive(signedIn);
    GooglePlayDeactive->setActive(!signedIn);
    showProblem();
}

// Does nothing while both the problem and the language are unchanged, so the labels are not
// rewritten each frame. If the problem stays Unreachable and only dil changes, the status is
// written in the new language but no second notice appears.
void CloudSaveFlow::showProblem() {
    platform::CloudProblem problem = cloud_ ? cloud_->problem() : platform::CloudProblem::None;
    if (problem == shownProblem_ && *stage_.dil == shownDil_) return;
    bool fresh = problem != shownProblem_;
    shownProblem_ = problem;
    shownDil_ = *stage_.dil;
    const i18n::Text* text = problemText(problem);
    // Cleared when the problem is gone, and also when it has no wording in this language, so an
    // old message does not remain.
    if (!text || !i18n::write(cloudStatus, *text, shownDil_)) cloudStatus->text.clear();
    // A return to None has no text and therefore starts no notice.
    if (fresh && text && i18n::write(cloudNotice, *text, shownDil_) && owner_)
        owner_->startRoutine(CloudNoticeSayac(), "CloudNoticeSayac");
}

engine::Routine CloudSaveFlow::CloudNoticeSayac() {
    cloudNotice->setActive(true);
    co_await engine::wait(4);
    cloudNotice->setActive(false);
}

void CloudSaveFlow::unlockAchievements() {
    // Reads the stage's first currency through its pointer, so the amount tested is the current
    // one; on the moon that is egg.
    achievements_.unlockReached(stage_.achievements, *stage_.first.owned);
}

}  // namespace persistence
