/*
 * Turns egg counts into achievement requests, passes rebirth scores to the leaderboard and writes
 * the panel text that shows both. One table of names and egg thresholds drives the unlocking as
 * well as the listing, and settings translate a name into the service's id. Without a cloud
 * service, requests do nothing, achievements read as locked and the best score is 0.
 */
#include "persistence/game_services.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "i18n/text_table.h"
#include "i18n/texts.h"

namespace persistence {

namespace {

namespace k = core::keys;

// A row's position is also its index in seenUnlocked_, and the panel lists the rows in this order.
constexpr AchievementDef kAchievements[] = {
    {"yuzYumurta", k::egg, 100.0f},         {"onBinYumurta", k::egg, 10'000.0f},
    {"mYumurta", k::egg, 1'000'000.0f},     {"bYumurta", k::egg, 1'000'000'000.0f},
    {"morYuzYumurta", k::pegg, 100.0f},     {"morOnBinYumurta", k::pegg, 10'000.0f},
    {"morMYumurta", k::pegg, 1'000'000.0f}, {"morBYumurta", k::pegg, 1'000'000'000.0f},
};

}  // namespace

const i18n::Text* achievementName(std::string_view achievement) {
    for (const auto& n : i18n::texts::achievementNames)
        if (n.achievement == achievement) return &n.name;
    return nullptr;
}

namespace {}  // namespace

std::span<const AchievementDef> Achievements::all() {
    return kAchievements;
}

// An unknown name gives an empty id; find is used so that looking it up adds no entry.
std::string Achievements::id(std::string_view name) const {
    auto it = settings_.achievementIds.find(std::string(name));
    return it == settings_.achievementIds.end() ? "" : it->second;
}

bool Achievements::isUnlocked(std::string_view name) const {
    return cloud_ && cloud_->isUnlocked(id(name));
}

void Achievements::unlock(std::string_view name) {
    if (cloud_) cloud_->unlock(id(name));
}

// Asked every frame: an achievement seen unlocked is not looked up again (none is ever locked
// again), and nothing is asked again while the service is as it was and the count has not gone
// past the last one asked with (what was reached then was asked for then).
void Achievements::unlockReached(std::span<const std::string_view> names, float eggs) {
    // Row indexes are used on seenUnlocked_, so the table may not outgrow this limit.
    static_assert(std::size(kAchievements) <= kMaxAchievements);
    const uint64_t version = cloud_ ? cloud_->version() : 0;
    // After a pass at 150 eggs, a call with 120 returns here, and one with 10,000 goes on. A new
    // service version lets even a lower count through, so requests can be repeated after the
    // service changes. The names are not compared.
    if (asked_ && version == askedVersion_ && eggs <= askedEggs_) return;
    asked_ = true;
    askedVersion_ = version;
    askedEggs_ = eggs;
    for (size_t i = 0; i < std::size(kAchievements); ++i) {
        const AchievementDef& a = kAchievements[i];
        // Reaching the threshold exactly counts: 100 eggs pass the 100 row, 99 do not.
        if (seenUnlocked_[i] || eggs < a.eggs) continue;
        for (std::string_view name : names) {
            if (a.name != name) continue;
            // An unlock request does not set the flag; only a later pass that finds the
            // achievement unlocked does, so a request that failed can be made again.
            if (isUnlocked(a.name))
                seenUnlocked_[i] = true;
            else
                unlock(a.name);
        }
    }
}

void Leaderboards::submitRebirth(int64_t score) {
    if (cloud_) cloud_->submitScore(settings_.leaderboardId, score);
}

int64_t Leaderboards::bestRebirth() const {
    return cloud_ ? cloud_->bestScore(settings_.leaderboardId) : 0;
}

std::optional<std::string> gameServicesText(const Achievements& achievements,
                                            const Leaderboards& leaderboards, int32_t dil) {
    namespace t = i18n::texts;
    auto lang = i18n::languageOf(dil, i18n::OtherValues::English);
    std::string out = i18n::fill(t::servicesHeader.in(*lang),
                                 {{"best", std::to_string(leaderboards.bestRebirth())}});
    for (const AchievementDef& a : Achievements::all()) {
        const i18n::Text& line =
            achievements.isUnlocked(a.name) ? t::achievementUnlocked : t::achievementLocked;
        // An achievement without a translated name still gets its line, with the name left blank.
        const i18n::Text* name = achievementName(a.name);
        out += i18n::fill(line.in(*lang), {{"name", name ? std::string(name->in(*lang)) : ""}});
    }
    return out;
}

}  // namespace persistence
