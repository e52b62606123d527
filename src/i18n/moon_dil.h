#pragma once
// The moon scene's localiser: writes every moon label in the saved language, the fixed texts at
// scene start and at each language switch, the 2x mark, the descriptions and the last-save line
// every frame.
#include <cstdint>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/component.h"
#include "i18n/last_save.h"
#include "i18n/text_table.h"

namespace i18n {

class moonDil : public engine::Component {
public:
    explicit moonDil(core::Services& s, LastSaveTime lastSave = neverSaved());
    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;
    void update() override;

    // The language buttons.
    void TR();
    void US();
    void dilKontrol();

    // Every scene object this localiser writes, for checking a scene against it.
    static std::vector<std::string> objectNames();

    int32_t dil = 0;
    int32_t reklamdeger = 0;
    int32_t rebirthCarpan = 0;
    std::string chickkMiktar, chickkBekleme, egggMiktar, tappMiktar, peggMiktar, peggBekleme,
        reactorMiktar, lightMiktar, adLightMiktar, antennaMiktar, serverMiktar, fuelMiktar,
        BaseMiktar;

private:
    void choose(int32_t language);
    void readKeys();
    void writeFrameTexts();
    Values values(const std::string& timeWorld) const;

    core::Services& services_;
    LastSaveTime lastSave_;
    std::vector<engine::Object*> fixedLabels_;
    std::vector<engine::Object*> frameLabels_;
    engine::Object* eggin_ = nullptr;
};

}  // namespace i18n
