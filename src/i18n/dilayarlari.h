#pragma once
// The farm scene's localiser: writes every farm label in the saved language, the fixed texts at
// scene start and at each language switch, the descriptions every frame.
#include <cstdint>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/component.h"
#include "i18n/last_save.h"
#include "i18n/text_table.h"

namespace i18n {

class dilayarlari : public engine::Component {
public:
    explicit dilayarlari(core::Services& s, LastSaveTime lastSave = neverSaved());
    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;
    void update() override;

    // The language buttons; the *TUT ones also reopen the farm tutorial.
    void TR();
    void US();
    void TRTUT();
    void USTUT();
    void dilKontrol();

    // Every scene object this localiser writes, for checking a scene against it.
    static std::vector<std::string> objectNames();

    int32_t dil = 0;
    int32_t reklamdeger = 0;
    int32_t rebirthCarpan = 0;
    std::string chickMiktar, chickBekleme, eggMiktar, tapMiktar, goldMiktar, goldBekleme,
        treeMiktar, hayMiktar, shovelMiktar, broomMiktar, barrelMiktar, eggdecMiktar,
        eggdecMiktartap, fertMiktar, lanternMiktar;

private:
    void choose(int32_t language);
    void openTutorial();
    void readKeys();
    void writeFrameTexts(bool switchOnly);
    static bool fillsInMax(std::string_view templ, const Values& v);
    Values values(const std::string& timeWorld) const;

    core::Services& services_;
    LastSaveTime lastSave_;
    std::vector<engine::Object*> fixedLabels_;
    std::vector<engine::Object*> frameLabels_;
};

}  // namespace i18n
