#include "persistence/game_services.h"

#include "engine/engine.h"
#include "engine/scene.h"

namespace persistence {

namespace {

constexpr AchievementDef kAchievements[] = {
    {"yuzYumurta", Stage::Farm, 100.0f, "100 eggs", "100 yumurta"},
    {"onBinYumurta", Stage::Farm, 10'000.0f, "10,000 eggs", "10.000 yumurta"},
    {"mYumurta", Stage::Farm, 1'000'000.0f, "1 million eggs", "1 milyon yumurta"},
    {"bYumurta", Stage::Farm, 1'000'000'000.0f, "1 billion eggs", "1 milyar yumurta"},
    {"morYuzYumurta", Stage::Moon, 100.0f, "100 moon eggs", "100 ay yumurtasi"},
    {"morOnBinYumurta", Stage::Moon, 10'000.0f, "10,000 moon eggs", "10.000 ay yumurtasi"},
    {"morMYumurta", Stage::Moon, 1'000'000.0f, "1 million moon eggs", "1 milyon ay yumurtasi"},
    {"morBYumurta", Stage::Moon, 1'000'000'000.0f, "1 billion moon eggs", "1 milyar ay yumurtasi"},
};

}  // namespace

void RoutineHost::start(engine::Routine routine, const char* name) {
    if (!owner_ || !owner_->scene) return;
    owner_->scene->scheduler().start(std::move(routine), owner_->type + "." + name);
}

engine::Engine* RoutineHost::engine() const {
    return owner_ && owner_->scene ? &owner_->scene->engine() : nullptr;
}

std::span<const AchievementDef> Achievements::all() {
    return kAchievements;
}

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

void Achievements::unlockReached(Stage stage, float eggs) {
    for (const AchievementDef& a : kAchievements)
        if (a.stage == stage && eggs >= a.eggs && !isUnlocked(a.name)) unlock(a.name);
}

void Leaderboards::submitRebirth(int64_t score) {
    if (cloud_) cloud_->submitScore(settings_.leaderboardId, score);
}

int64_t Leaderboards::bestRebirth() const {
    return cloud_ ? cloud_->bestScore(settings_.leaderboardId) : 0;
}

std::string gameServicesText(const Achievements& achievements, const Leaderboards& leaderboards,
                             int32_t dil) {
    bool tr = dil == 1;
    std::string out = tr ? "Lider Siralamasi: Yeniden Dogus\nEn iyi skorun: "
                         : "Leaderboard: Rebirth\nYour best: ";
    out += std::to_string(leaderboards.bestRebirth());
    out += tr ? "\n\nBasarimlar" : "\n\nAchievements";
    for (const AchievementDef& a : Achievements::all()) {
        bool on = achievements.isUnlocked(a.name);
        out += "\n";
        out += tr ? a.turkish : a.english;
        out += tr ? (on ? ": acildi" : ": kilitli") : (on ? ": unlocked" : ": locked");
    }
    return out;
}

}  // namespace persistence
