#pragma once
// The achievements and the leaderboard of the game service: the game's names for them, the egg
// counts that unlock them, and their IDs from the settings.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "persistence/stage.h"
#include "platform/cloud_service.h"
#include "platform/settings.h"

namespace persistence {

struct AchievementDef {
    std::string_view name;  // the key of its ID in the settings
    float eggs;             // unlocked once its stage's egg count is at least this
};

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
    platform::CloudService* cloud_;
    const platform::Settings& settings_;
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
std::optional<std::string> gameServicesText(const Achievements& achievements, const Leaderboards& leaderboards,
                             int32_t dil);

}  // namespace persistence
