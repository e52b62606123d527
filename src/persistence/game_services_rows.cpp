// The leaderboard and achievements panel as rows: the player's best, and for each achievement
// its name, how far the eggs have come towards it and whether it is unlocked.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/keys.h"
#include "engine/scene.h"
#include "i18n/text_table.h"
#include "i18n/texts.h"
#include "persistence/game_services.h"

namespace persistence {

namespace t = i18n::texts;

namespace {

void writeRow(engine::Object* o, const i18n::Text& text, int32_t dil, const i18n::Values& v = {}) {
    if (!o) return;
    if (auto s = text.in(dil)) o->text = i18n::fill(*s, v);
}

}  // namespace

void fillGameServicesRows(engine::Scene& scene, const Achievements& achievements,
                          const Leaderboards& leaderboards, const platform::PrefStore& store,
                          int32_t dil) {
    writeRow(scene.find("servicesBoardTitle"), t::boardTitle, dil);
    writeRow(scene.find("servicesBest"), t::yourBest, dil,
             {{"best", std::to_string(leaderboards.bestRebirth())}});
    writeRow(scene.find("servicesAchievementsTitle"), t::achievementsTitle, dil);
    int i = 0;
    for (const AchievementDef& a : Achievements::all()) {
        std::string n = std::to_string(i++);
        engine::Object* name = scene.find("achievementName" + n);
        engine::Object* bar = scene.find("achievementBar" + n);
        engine::Object* state = scene.find("achievementState" + n);
        engine::Object* icon = scene.find("achievementIcon" + n);
        if (!name || !bar || !state) continue;
        // Like the panel's text, the names read English for any language but Turkish.
        if (const i18n::Text* t = achievementName(a.name))
            name->text = std::string(t->in(*i18n::languageOf(dil, i18n::OtherValues::English)));
        bool on = achievements.isUnlocked(a.name);
        float have = store.getFloat(a.counted.str());
        float way = on ? 1.0f : std::clamp(have / a.eggs, 0.0f, 0.99f);
        if (!std::isfinite(way)) way = 0;
        bar->value = way;
        if (on)
            writeRow(state, t::unlockedState, dil);
        else
            writeRow(state, t::lockedState, dil,
                     {{"percent", std::to_string(static_cast<int>(way * 100))}});
        if (icon) icon->style["opacity"] = on ? "1" : "0.35";
    }
}

}  // namespace persistence
