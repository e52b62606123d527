#pragma once
// The cloud variable set: the 94 named, typed variables that make up the cloud copy of the game,
// each mirroring a store key (timeWorld alone mirrors none). Defaults: 0, 0.0 and the text "0".
// The set lives in the cloud service; these tables are its schema.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys.h"
#include "core/stage_id.h"
#include "platform/cloud_service.h"

namespace persistence {

struct CloudVar {
    std::string_view name;  // also the variable's key in the cloud
    platform::CloudType type;
    core::Key mirror;             // the store key of the same value; empty name for none
    std::string_view field = {};  // the stage controller's field of the value; "" for none
    std::string key() const { return std::string(name); }
};

namespace cloudvars {
// The few variables the game reads or writes by name; the rest go through the tables below.
inline constexpr CloudVar moon{"moon", platform::CloudType::Int, core::keys::moon};
inline constexpr CloudVar dil{"dil", platform::CloudType::Int, core::keys::dil};
inline constexpr CloudVar rebirthCarpan{"rebirthCarpan", platform::CloudType::Int, core::keys::reb};
inline constexpr CloudVar timeWorld{"timeWorld", platform::CloudType::String, core::StringKey("")};
}  // namespace cloudvars

// A moon item's first price, by its cloud variable.
struct StartPrice {
    std::string variable;
    std::string price;
};

class CloudVariables {
public:
    // A stage's own amounts, rates, levels and prices; its next-purchase texts.
    static std::span<const CloudVar> state(core::Stage stage);
    static std::span<const CloudVar> texts(core::Stage stage);
    // moon, dil, rebirthCarpan, timeWorld: saved by both scenes.
    static std::span<const CloudVar> shared();

    static platform::CloudValue defaultValue(platform::CloudType type);
    // Declares all 94 with their defaults; the app does this once, before the first scene.
    static void declareAll(platform::CloudService& cloud);

    // The moon stage's start values (the moon launch and the rebirth write them): every amount,
    // rate and level 0 and the first prices, which the moon's balance gives.
    static void resetMoonStartValues(platform::CloudService& cloud,
                                     std::span<const StartPrice> startPrices);
    // timeWorld's text: the device's local date and time, "2025-03-01 12:00:00".
    static std::string localDateTimeText(double utcSeconds);
    // Stamps timeWorld with the device's local time now.
    static void stampSaveTime(platform::CloudService& cloud, double utcSeconds);

    // The cloud side of the moon launch: the moon's start values, then a save.
    static void saveMoonLaunch(platform::CloudService& cloud,
                               std::span<const StartPrice> startPrices);
    // The cloud side of the rebirth: the save's stage back to the farm, the moon's start values,
    // the new multiplier and the time, then a save. The farm's variables keep their values.
    static void saveRebirth(platform::CloudService& cloud, int32_t multiplier, double utcSeconds,
                            std::span<const StartPrice> startPrices);

    // Where the localisers read the time of the last cloud save, once the cloud holds it ("0"
    // before the first, or without a cloud).
    static std::string lastSaveTime(const platform::CloudService* cloud);
};

}  // namespace persistence
