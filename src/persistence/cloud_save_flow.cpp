#include "persistence/cloud_save_flow.h"

#include <charconv>

#include "engine/engine.h"

namespace persistence {

namespace {

using platform::CloudType;
namespace k = core::keys;

constexpr const char* kNoInternet = "Error. Check internet connection!";

// The shortest text that reads back to the same float.
std::string floatText(float f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

bool typeMatches(const FieldRef& f, CloudType t) {
    switch (t) {
        case CloudType::Int:
            return std::holds_alternative<int32_t*>(f);
        case CloudType::Float:
            return std::holds_alternative<float*>(f);
        case CloudType::String:
            return std::holds_alternative<std::string*>(f);
    }
    return false;
}

// The question's parts: [check][stage][dil] around the date, place and multiplier.
struct QuestionParts {
    const char* intro;       // up to the date
    const char* place;       // between the date and the place; null: no place
    const char* multiplier;  // between the place and the multiplier; null: none
    const char* end;         // after the last part
};

constexpr const char* kIntroEn = "Hi! we found this save sitting on a cloud... Date: ";
constexpr const char* kIntroTr = "Selam! Bu kaydi bir bulutun uzerinde otururken bulduk... Tarih: ";
constexpr const char* kEndEn =
    " Do you want to recover the Save? Your current progress will be deleted.";
constexpr const char* kEndTr = " Kaydi yuklemek ister misiniz? Su anki ilerlemeniz silinir.";

QuestionParts questionParts(Stage stage, bool check, int32_t dil) {
    bool tr = dil == 1;
    if (!check) return {tr ? kIntroTr : kIntroEn, nullptr, nullptr, tr ? kEndTr : kEndEn};
    if (stage == Stage::Farm)
        return tr ? QuestionParts{kIntroTr, " Yer: ", " Prestij: ", kEndTr}
                  : QuestionParts{kIntroEn, " Place: ", nullptr, kEndEn};
    return tr ? QuestionParts{"Selam! Bu kaydi bir bulutun uzerinde otururken bulduk...Tarih: ",
                              " Yer: ", " Prestij: ",
                              "Kaydi yuklemek ister misiniz? Su anki ilerlemeniz silinir."}
              : QuestionParts{"Hi! we found this save sitting on a cloud...Date: ", " Place: ",
                              " Rebirth: ", kEndEn};
}

std::string placeName(int32_t flag, bool tr) {
    if (flag == 0) return tr ? "Dunya" : "World";
    if (flag == 1) return tr ? "Ay" : "Moon";
    return "";
}

}  // namespace

std::optional<std::string> cloudQuestionText(Stage stage, bool check, int32_t dil,
                                             const std::string& date, int32_t placeFlag,
                                             int32_t multiplier) {
    if (dil != 0 && dil != 1) return std::nullopt;
    QuestionParts p = questionParts(stage, check, dil);
    std::string out = p.intro + date;
    if (p.place) out += p.place + placeName(placeFlag, dil == 1);
    if (p.multiplier) out += p.multiplier + std::to_string(multiplier);
    return out + p.end;
}

CloudSaveFlow::CloudSaveFlow(core::Services& services, const StageDescription& stage)
    : services_(services),
      stage_(stage),
      cloud_(services.cloud),
      achievements_(services.cloud, services.settings),
      leaderboards_(services.cloud, services.settings) {
    checkFields();
}

CloudSaveFlow::~CloudSaveFlow() {
    if (cloud_) cloud_->unsubscribeInitializeComplete(this);
}

void CloudSaveFlow::checkFields() {
    auto own =
        stage_.stage == Stage::Farm ? CloudVariables::farmState() : CloudVariables::moonState();
    std::string missing;
    for (const CloudVar& var : own) {
        auto it = stage_.fields.find(var.name);
        if (it == stage_.fields.end())
            missing += " " + var.key();
        else if (!typeMatches(it->second, var.type))
            log("persistence: the field given for cloud variable '" + var.key() + "' is not a " +
                platform::typeName(var.type) + "; its store key is used");
    }
    if (!missing.empty())
        log("persistence: no field for cloud variables" + missing + "; their store keys are used");
}

void CloudSaveFlow::bind(engine::Binder& b, RoutineHost& host) {
    host_ = &host;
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
    b.button("GooglePlayButton");
    GooglePlayActive = b.object("GooglePlayActive");
    GooglePlayDeactive = b.object("GooglePlayDeactive");
}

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
    if (stage_.closeResetConfirm) stage_.closeResetConfirm();
}

void CloudSaveFlow::CloudMenuKapat() {
    CloudMenu->setActive(false);
}

void CloudSaveFlow::CloudSaveActive() {
    *stage_.saver = 1;
    services_.prefs().setInt(k::saver, 1);
    CloudSaveButtonActive->setActive(true);
    CloudSaveButtonDeactive->setActive(false);
    *stage_.cloudsave = true;
    CloudSave();
}

void CloudSaveFlow::CloudSaveDeactive() {
    *stage_.saver = 0;
    services_.prefs().setInt(k::saver, 0);
    CloudSaveButtonActive->setActive(false);
    CloudSaveButtonDeactive->setActive(true);
    *stage_.cloudsave = false;
}

void CloudSaveFlow::GameServicesAc() {
    GameServicesText->text = gameServicesText(achievements_, leaderboards_, *stage_.dil);
    if (host_ && host_->owner() && host_->owner()->scene)
        fillGameServicesRows(*host_->owner()->scene, achievements_, leaderboards_,
                             services_.store, *stage_.dil);
    GameServicesPanel->setActive(true);
}

void CloudSaveFlow::GameServicesKapat() {
    GameServicesPanel->setActive(false);
}

// ---------------------------------------------------------------- connecting

void CloudSaveFlow::CloudSave() {
    if (!cloud_) return;
    cloud_->subscribeInitializeComplete(this, [this] { OnInitializeComplete(); });
    cloud_->initialize(platform::CloudInitOptions{true, true, true});
}

void CloudSaveFlow::OnInitializeComplete() {
    cloud_->unsubscribeInitializeComplete(this);
    cloud_->load();
}

// ---------------------------------------------------------------- saving

const FieldRef* CloudSaveFlow::field(const CloudVar& var) const {
    auto it = stage_.fields.find(var.name);
    if (it == stage_.fields.end() || !typeMatches(it->second, var.type)) return nullptr;
    return &it->second;
}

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

void CloudSaveFlow::Save() {
    if (!cloud_) return;
    bool farm = stage_.stage == Stage::Farm;
    copyToCloud(farm ? CloudVariables::farmState() : CloudVariables::moonState());
    // The next-purchase texts are saved from the store, as the localisers read them.
    core::Prefs prefs = services_.prefs();
    for (const CloudVar& var : farm ? CloudVariables::farmTexts() : CloudVariables::moonTexts())
        cloud_->setString(var.key(), prefs.getString(var.mirror));
    cloud_->setInt(cloudvars::dil.key(), *stage_.dil);
    cloud_->setInt(cloudvars::moon.key(), *stage_.moon);
    if (*stage_.rebirthCarpan == 0) *stage_.rebirthCarpan = 1;
    cloud_->setInt(cloudvars::rebirthCarpan.key(), *stage_.rebirthCarpan);
    CloudVariables::stampSaveTime(*cloud_, services_.device.utcNowSeconds());
    cloud_->save();
    log("Kaydedildi");
    log(floatText(cloud_->getFloat((farm ? cloudvars::egg : cloudvars::eggm).key())));
}

void CloudSaveFlow::leaderboardSubmit() {
    *stage_.rebirthCarpan = services_.prefs().getInt(k::reb);
    leaderboards_.submitRebirth(*stage_.rebirthCarpan);
}

void CloudSaveFlow::startSaveAuto() {
    if (host_) host_->start(SaveAuto(), "SaveAuto");
}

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
    return cloud_ && cloud_->getString(cloudvars::timeWorld.key()) != "0";
}

void CloudSaveFlow::CheckCloudSave() {
    openQuestion(true);
}

void CloudSaveFlow::UpdateOurData() {
    openQuestion(false);
}

void CloudSaveFlow::openQuestion(bool check) {
    if (!check && !reachable()) {
        log(kNoInternet);
        return;
    }
    *stage_.cloudsave = false;
    if (host_) host_->start(CloudButtons(), "CloudButtons");
    CloudSavePanel->setActive(true);
    int32_t dil = *stage_.dil;
    if (dil != 0 && dil != 1) return;
    cloudRecoverButtonText->text = dil == 1 ? "Kurtar" : "Recover";
    cloudStayButtonText->text = dil == 1 ? "Kurtarma" : "Stay";
    // The farm names the place from its own stage flag, the moon from the store.
    int32_t place = stage_.stage == Stage::Farm ? *stage_.moon : services_.prefs().getInt(k::moon);
    std::string date = cloud_ ? cloud_->getString(cloudvars::timeWorld.key()) : "0";
    int32_t multiplier = cloud_ ? cloud_->getInt(cloudvars::rebirthCarpan.key()) : 0;
    CloudSaveText->text = *cloudQuestionText(stage_.stage, check, dil, date, place, multiplier);
}

engine::Routine CloudSaveFlow::CloudButtons() {
    cloudbir->interactable = false;
    cloudiki->interactable = false;
    co_await engine::wait(5);
    cloudbir->interactable = cloudSaveExists();
    cloudiki->interactable = true;
}

void CloudSaveFlow::updatedenied() {
    if (!reachable()) startErrorInternetSayac();
    CloudSavePanel->setActive(false);
    *stage_.cloudsave = true;
}

void CloudSaveFlow::restoreOne(const CloudVar& var, bool intoField) {
    core::Prefs prefs = services_.prefs();
    const FieldRef* f = intoField ? field(var) : nullptr;
    std::string key = var.key();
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
    if (!reachable()) {
        startErrorInternetSayac();
        return;
    }
    core::Prefs prefs = services_.prefs();
    bool farm = stage_.stage == Stage::Farm;
    restore(farm ? CloudVariables::farmState() : CloudVariables::moonState(), true);
    *stage_.moon = cloud_->getInt(cloudvars::moon.key());
    *stage_.dil = cloud_->getInt(cloudvars::dil.key());
    *stage_.rebirthCarpan = cloud_->getInt(cloudvars::rebirthCarpan.key());
    prefs.setInt(k::moon, *stage_.moon);
    prefs.setInt(k::dil, *stage_.dil);
    prefs.setInt(k::reb, *stage_.rebirthCarpan);
    restore(farm ? CloudVariables::farmTexts() : CloudVariables::moonTexts(), false);
    if (!farm) {
        // The moon has no fields for the farm: the farm's values go to the store only.
        restore(CloudVariables::farmState(), false);
        restore(CloudVariables::farmTexts(), false);
    } else if (*stage_.moon == 1) {
        // A moon-stage save restored on the farm: the moon scene applies it once more at start.
        restore(CloudVariables::moonState(), false);
        prefs.setInt(k::moon, *stage_.moon);
        restore(CloudVariables::moonTexts(), false);
        prefs.setInt(k::MoonCloud, 1);
    }
    *stage_.cloudsave = true;
    CloudSavePanel->setActive(false);
    Save();
    if (stage_.restart) stage_.restart();
}

void CloudSaveFlow::startErrorInternetSayac() {
    if (host_) host_->start(ErrorInternetSayac(), "ErrorInternetSayac");
}

engine::Routine CloudSaveFlow::ErrorInternetSayac() {
    ErrorInternet->setActive(true);
    co_await engine::wait(3);
    ErrorInternet->setActive(false);
}

// ---------------------------------------------------------------- per frame

void CloudSaveFlow::enableCloudLoadButton() {
    cloudloadButton->interactable = cloudSaveExists();
}

void CloudSaveFlow::showSignInState() {
    bool signedIn = cloud_ && cloud_->isInitialized();
    GooglePlayActive->setActive(signedIn);
    GooglePlayDeactive->setActive(!signedIn);
}

void CloudSaveFlow::unlockAchievements() {
    achievements_.unlockReached(stage_.stage, *stage_.first.owned);
}

}  // namespace persistence
