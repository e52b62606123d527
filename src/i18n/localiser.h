#pragma once
// A stage scene's localiser (the farm's dilayarları, the moon's moonDil): writes every label of
// its stage's text table in the saved language, the switch texts at scene start and at each
// language switch, the frame texts every frame from the next-purchase texts, the multiplier and
// the time of the last cloud save.
#include <cstdint>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/component.h"
#include "i18n/last_save.h"
#include "i18n/stage_texts.h"
#include "i18n/text_table.h"

namespace i18n {

class Localiser : public engine::Component {
public:
    // The texts outlive the localiser.
    Localiser(core::Services& s, const StageTexts& texts, LastSaveTime lastSave = neverSaved());
    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;
    void update() override;

    // The language buttons: Turkish, English, and any language by its column (the button's
    // argument); the *TUT ones also reopen the tutorial, where the table names its handler.
    void TR();
    void US();
    void TRTUT();
    void USTUT();
    void dilKontrol();

    // Every scene object the table writes, for checking a scene against it.
    static std::vector<std::string> objectNames(const StageTexts& texts);

    int32_t dil = 0;
    int32_t reklamdeger = 0;
    int32_t rebirthCarpan = 0;

private:
    // A frame row's text cut once into what it writes: a literal piece, or a value (an index
    // of values_).
    struct Piece {
        std::string_view literal;
        int value = -1;
    };
    using Pieces = std::vector<Piece>;
    Pieces cut(std::string_view templ) const;
    void write(std::string& out, const Pieces& pieces) const;
    bool fillsInMax(const Pieces& pieces) const;

    void choose(int32_t language);
    void openTutorial();
    bool readKeys();
    void writeLabels(bool onSwitch);

    core::Services& services_;
    const StageTexts& texts_;
    LastSaveTime lastSave_;
    std::vector<engine::Object*> labels_;  // one per row of the table
    std::vector<std::string> keys_;        // the store key of each value
    Values values_;                        // the values, then the multiplier and the save time
    // Per row, per language: its text and its variant's, cut into pieces.
    std::vector<std::vector<std::pair<Pieces, Pieces>>> pieces_;
    bool stale_ = true;           // the frame rows must be written whether or not a value changed
    platform::StoreWatch watch_;  // the store's reads: the language, reward state, multiplier
    platform::StoreWatch cloudWatch_;  // the save time's
    int32_t stored_[3] = {};
};

}  // namespace i18n
