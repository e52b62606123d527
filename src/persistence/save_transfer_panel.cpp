#include "persistence/save_transfer_panel.h"

#include <fstream>

#include "core/keys.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "i18n/text_table.h"
#include "i18n/texts.h"
#include "platform/bounded_read.h"

namespace persistence {

namespace t = i18n::texts;

namespace {

constexpr double kNoticeSeconds = 3.0;
constexpr const char* kFileName = "eggfarm-save.txt";

}  // namespace

void SaveTransferPanel::bind(engine::Binder& b) {
    exportCaption = b.label("exportCaption");
    importCaption = b.label("importCaption");
    importConfirm = b.panel("importConfirm");
    importConfirmText = b.label("importConfirmText");
    importYesCaption = b.label("importYesCaption");
    importNoCaption = b.label("importNoCaption");
    transferNotice = b.panel("transferNotice");
    transferNoticeText = b.label("transferNoticeText");
}

void SaveTransferPanel::registerHandlers(engine::HandlerTable& h) {
    h.add(type, "exportSave", [this] { exportSave(); });
    h.add(type, "importSave", [this] { importSave(); });
    h.add(type, "importYes", [this] { importYes(); });
    h.add(type, "importNo", [this] { importNo(); });
}

// The captions follow the language like every label of the scene: written after the language
// was read, and every frame while the panel shows; hidden captions wait until they show.
void SaveTransferPanel::update() {
    const bool reread = watch_.changed(services_.store);
    if (reread) dil_ = services_.prefs().getInt(core::keys::dil);
    if (!reread && !shown()) return;
    auto write = [dil = dil_](engine::Object* o, const i18n::Text& text) {
        if (auto s = text.in(dil); s && o->text != *s) o->text.assign(*s);
    };
    write(exportCaption, t::exportCaption);
    write(importCaption, t::importCaption);
    write(importConfirmText, t::importAsk);
    write(importYesCaption, t::importYes);
    write(importNoCaption, t::importNo);
}

// Looked at again only after an object was shown or hidden.
bool SaveTransferPanel::shown() {
    if (shownAt_ != engine::Object::activeChanges()) {
        shownAt_ = engine::Object::activeChanges();
        shown_ = false;
        for (const engine::Object* o :
             {exportCaption, importCaption, importConfirmText, importYesCaption, importNoCaption})
            shown_ = shown_ || (o && o->visible());
    }
    return shown_;
}

std::string SaveTransferPanel::filePath() const {
    return services_.settings.dataDir + "/" + kFileName;
}

void SaveTransferPanel::exportSave() {
    std::string text = persistence::exportSave(services_.store);
    services_.device.setClipboard(text);
    std::ofstream out(filePath());
    out << text << "\n";
    out.close();
    bool written = static_cast<bool>(out);
    if (!written) engine().log(type + ": cannot write " + filePath());
    int32_t dil = services_.prefs().getInt(core::keys::dil);
    const i18n::Text& said = written ? t::exported : t::exportFailed;
    if (auto s = said.in(dil)) notify(i18n::fill(*s, {{"file", kFileName}}));
}

void SaveTransferPanel::importSave() {
    int32_t dil = services_.prefs().getInt(core::keys::dil);
    auto say = [this, dil](const i18n::Text& text) {
        if (auto s = text.in(dil)) notify(i18n::fill(*s, {{"file", kFileName}}));
    };
    // The clipboard first; the file in the data folder when the clipboard holds no save.
    std::string text = services_.device.clipboard();
    ImportedSave save = readSave(text, limits_);
    if (save.error == ImportError::NotOurs || save.error == ImportError::TooLong) {
        platform::FileRead file = platform::readBounded(filePath(), kMaxSaveTextBytes);
        if (file.status == platform::ReadStatus::Failed) {
            engine().log(type + ": import refused: " + file.error);
            return say(t::importNotOurs);
        }
        if (!file.text.empty()) save = readSave(file.text, limits_);
        if (file.text.empty() && text.empty()) return say(t::nothingToImport);
    }
    if (!save.ok()) {
        std::string why = importErrorText(*save.error);
        engine().log(type + ": import refused: " + why +
                     (save.detail.empty() ? "" : ": " + save.detail));
        switch (*save.error) {
            case ImportError::NotOurs:
            case ImportError::TooLong:
                return say(t::importNotOurs);
            // A value no play can produce: a hand-edited or broken text, to the player damaged.
            case ImportError::Damaged:
            case ImportError::Impossible:
                return say(t::importDamaged);
            case ImportError::Newer:
                return say(t::importNewer);
        }
    }
    pending_ = std::move(save);
    importConfirm->setActive(true);
}

// The store is replaced once this scene is gone and before the loading scene starts, so that
// nothing of the old game writes after it; the frame's commit holds it all.
void SaveTransferPanel::importYes() {
    importConfirm->setActive(false);
    if (!pending_.ok()) return;
    platform::PrefStore& store = services_.store;
    ImportedSave save = std::move(pending_);
    pending_ = {};
    engine().loadScene(0, [&store, save] { replaceStore(store, save); });
}

void SaveTransferPanel::importNo() {
    importConfirm->setActive(false);
    pending_ = {};
}

void SaveTransferPanel::notify(const std::string& text) {
    if (text.empty()) return;
    transferNoticeText->text = text;
    if (noticeRoutine_) stopRoutine(noticeRoutine_);
    noticeRoutine_ = startRoutine(showNotice(), "showNotice");
}

engine::Routine SaveTransferPanel::showNotice() {
    transferNotice->setActive(true);
    co_await engine::wait(kNoticeSeconds);
    transferNotice->setActive(false);
}

}  // namespace persistence
