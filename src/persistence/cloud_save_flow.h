#pragma once
// The cloud side of a stage controller: connecting to the cloud service, the auto-save switch,
// the save that copies the live state into the cloud variables, the auto-save routine, the
// leaderboard score, the recovery question and the cloud menu, and our panel that lists the
// achievements and the leaderboard. The live state in the store always wins on its own: the cloud
// copy only flows back when the player answers the question with Recover.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/services.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "persistence/cloud_variables.h"
#include "persistence/game_services.h"
#include "persistence/stage.h"

namespace persistence {

// The question's text, or nothing for a language that writes nothing. checkWording: the stage's
// CheckCloudSave wording with the place (and the multiplier); null for UpdateOurData's.
std::optional<std::string> cloudQuestionText(const i18n::Text* checkWording, int32_t dil,
                                             const std::string& date, int32_t placeFlag,
                                             int32_t multiplier);

class CloudSaveFlow {
public:
    CloudSaveFlow(core::Services& services, const StageDescription& stage);
    ~CloudSaveFlow();
    CloudSaveFlow(const CloudSaveFlow&) = delete;
    CloudSaveFlow& operator=(const CloudSaveFlow&) = delete;

    void bind(engine::Binder& b, engine::Component& owner);
    void registerHandlers(engine::HandlerTable& t, const std::string& component);

    // Handlers
    void CloudMenuAc();
    void CloudMenuKapat();
    void CloudSaveActive();
    void CloudSaveDeactive();
    void CheckCloudSave();
    void UpdateOurData();
    void UpdateAccept();
    void updatedenied();
    void GameServicesAc();
    void GameServicesKapat();
    // The game-service button signs in again (as the reconnect loop does).
    void SignIn() { CloudSave(); }

    // Operations
    void CloudSave();
    void OnInitializeComplete();
    void Save();
    void leaderboardSubmit();
    void startSaveAuto();
    void startErrorInternetSayac();
    // Per frame: the load button is pressable only once a cloud save exists; the stage's egg
    // achievements are requested as the eggs reach them.
    void enableCloudLoadButton();
    void unlockAchievements();
    // Per frame: the game-service icons show whether the service is signed in; the cloud panel's
    // status line says what the cloud save runs into, and a notice says it when it starts.
    void showSignInState();

    bool cloudSaveExists() const;

    engine::Object *CloudMenu = nullptr, *CloudSaveButtonActive = nullptr,
                   *CloudSaveButtonDeactive = nullptr, *cloudloadButton = nullptr,
                   *CloudSavePanel = nullptr, *CloudSaveText = nullptr,
                   *cloudRecoverButtonText = nullptr, *cloudStayButtonText = nullptr,
                   *cloudbir = nullptr, *cloudiki = nullptr, *cloudActive = nullptr,
                   *cloudDeactive = nullptr, *ErrorInternet = nullptr, *creditsPanel = nullptr,
                   *dilpanel = nullptr, *GameServicesPanel = nullptr, *GameServicesText = nullptr,
                   *GooglePlayActive = nullptr, *GooglePlayDeactive = nullptr,
                   *cloudStatus = nullptr, *cloudNotice = nullptr;

private:
    void openQuestion(bool check);
    void copyToCloud(std::span<const CloudVar> vars);
    void restore(std::span<const CloudVar> vars, bool intoFields);
    void restoreOne(const CloudVar& var, bool intoField);
    const FieldRef* field(const CloudVar& var) const;
    void checkFields();
    bool reachable() const { return services_.device.reachable(); }
    void log(const std::string& line) { services_.device.log(line); }

    engine::Routine SaveAuto();
    engine::Routine CloudButtons();
    engine::Routine ErrorInternetSayac();
    engine::Routine CloudNoticeSayac();
    void showProblem();

    core::Services& services_;
    const StageDescription& stage_;
    platform::CloudService* cloud_;
    platform::StoreWatch cloudWatch_;  // whether there is a cloud save, read after a change
    bool cloudSaveSeen_ = false;
    Achievements achievements_;
    Leaderboards leaderboards_;
    engine::Component* owner_ = nullptr;
    platform::CloudProblem shownProblem_ = platform::CloudProblem::None;
    int32_t shownDil_ = -1;
};

}  // namespace persistence
