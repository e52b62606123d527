/*
 * Turns the state of the cloud service into one JSON object and changes nothing in it. Variables
 * keep the type they hold in the cloud, while achievements are looked up through the ids in the
 * settings and listed under the game's own names.
 */
#include "persistence/cloud_dump.h"

#include <string>

#include "core/format.h"
#include "persistence/game_services.h"

namespace persistence {

namespace {

// A float as the shortest decimal that reads back to it (0.1f dumps as 0.1).
nlohmann::json floatJson(float f) {
    // Storing the float directly would widen it to a double, and 0.1f would appear as
    // 0.10000000149011612.
    return std::stod(core::floatText(f));
}

}  // namespace

nlohmann::json cloudDump(const platform::CloudService& cloud, const platform::Settings& settings) {
    nlohmann::json vars = nlohmann::json::object();
    for (const auto& [key, value] : cloud.variables()) {
        if (auto* i = std::get_if<int32_t>(&value)) vars[key] = *i;
        if (auto* f = std::get_if<float>(&value)) vars[key] = floatJson(*f);
        if (auto* s = std::get_if<std::string>(&value)) vars[key] = *s;
    }
    nlohmann::json ach = nlohmann::json::object();
    for (const AchievementDef& a : Achievements::all()) {
        // An achievement without an id in the settings is still listed, as false.
        auto id = settings.achievementIds.find(std::string(a.name));
        ach[std::string(a.name)] =
            id != settings.achievementIds.end() && cloud.isUnlocked(id->second);
    }
    return {{"variables", vars},
            {"achievements", ach},
            {"leaderboard", cloud.bestScore(settings.leaderboardId)},
            {"initialised", cloud.isInitialized()}};
}

}  // namespace persistence
