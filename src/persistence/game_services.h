#pragma once
// The achievements and the leaderboard of the game service: the game's names for them, the egg
// counts that unlock them, and their IDs from the settings.
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene.h"
#include "i18n/language.h"
#include "persistence/stage.h"
#include "platform/cloud_service.h"
#include "platform/pref_store.h"
#include "platform/settings.h"

namespace persistence {

struct AchievementDef {
    std::string_view name;  // the key of its ID in the settings
    core::Key counted;      // the egg count it follows, of its stage
    float eggs;             // unlocked once that count is at least this
};

// The achievement's name in our panel.
const i18n::Text* achievementName(std::string_view achievement);

class Achievements {
public:
    Achievements(platform::CloudService* cloud, const platform::Settings& settings)
        : cloud_(cloud), settings_(settings) {}
    static std::span<const AchievementDef> all();
    std::string id(std::string_view name) const;
    bool isUnlocked(std::string_view name) const;
    void unlock(std::string_view name);
    // Requests every one of these achievements that the egg count has reached and the service
    // does not report unlocked yet.
    void unlockReached(std::span<const std::string_view> names, float eggs);

private:
    static constexpr size_t kMaxAchievements = 16;
    platform::CloudService* cloud_;
    const platform::Settings& settings_;
    std::bitset<kMaxAchievements> seenUnlocked_;
    bool asked_ = false;  // the service's version and the count at the last ask
    uint64_t askedVersion_ = 0;
    float askedEggs_ = 0;
};

class Leaderboards {
public:
    static constexpr std::string_view Rebirth = "Rebirth";
    Leaderboards(platform::CloudService* cloud, const platform::Settings& settings)
        : cloud_(cloud), settings_(settings) {}
    void submitRebirth(int64_t score);
    int64_t bestRebirth() const;

private:
    platform::CloudService* cloud_;
    const platform::Settings& settings_;
};

// The text of our panel that lists the leaderboard and the achievements, in the language's text
// rule (nothing for a language that writes nothing).
std::optional<std::string> gameServicesText(const Achievements& achievements,
                                            const Leaderboards& leaderboards, int32_t dil);
// The same as rows, where the scene has them (game_services_rows.cpp).
void fillGameServicesRows(engine::Scene& scene, const Achievements& achievements,
                          const Leaderboards& leaderboards, const platform::PrefStore& store,
                          int32_t dil);

}  // namespace persistence
