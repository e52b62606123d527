#pragma once
// The settings' export and import: the save out to the clipboard and a file in the data folder,
// and in from either after the player confirms. A refused text leaves the game as it is.
#include <string>
#include <utility>

#include "core/services.h"
#include "engine/component.h"
#include "persistence/save_transfer.h"

namespace persistence {

class SaveTransferPanel : public engine::Component {
public:
    SaveTransferPanel(core::Services& s, ValueLimits limits)
        : services_(s), limits_(std::move(limits)) {}
    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void update() override;

    void exportSave();
    void importSave();
    void importYes();
    void importNo();

    // The file beside the save that export writes and import reads when the clipboard has none.
    std::string filePath() const;

private:
    void notify(const std::string& text);
    bool shown();  // whether a caption shows
    engine::Routine showNotice();

    core::Services& services_;
    ValueLimits limits_;
    engine::Object *exportCaption = nullptr, *importCaption = nullptr, *importConfirm = nullptr,
                   *importConfirmText = nullptr, *importYesCaption = nullptr,
                   *importNoCaption = nullptr, *transferNotice = nullptr,
                   *transferNoticeText = nullptr;
    ImportedSave pending_;
    engine::RoutineId noticeRoutine_ = 0;
    platform::StoreWatch watch_;  // the captions' language, read again after a change
    int32_t dil_ = 0;
    uint64_t shownAt_ = 0;  // Object::activeChanges() when shown_ was found
    bool shown_ = true;
};

}  // namespace persistence
