/*
 * Builds the lists of cloud variables from the saved-field rows and does the bulk writes that go
 * through them. Each list is made once, from rows that carry a cloud name, and handed out as a
 * span. Declaring walks the lists of both stages and the shared one, so each variable gets a
 * default of its own type. The moon launch and the rebirth both go through the same reset and save
 * only after their last write, while the reset and the time stamp on their own leave saving to the
 * caller.
 */
#include "persistence/cloud_variables.h"

#include <ctime>
#include <vector>

#include "core/saved_fields.h"

namespace persistence {

namespace {

using platform::CloudType;
namespace k = core::keys;

// The return after the switch is for a value outside the three cases, which the language allows an
// enum to hold.
constexpr CloudType typeOfKey(core::Key key) {
    switch (key.type) {
        case core::KeyType::Int:
            return CloudType::Int;
        case core::KeyType::Float:
            return CloudType::Float;
        case core::KeyType::String:
            return CloudType::String;
    }
    return CloudType::String;
}

// The cloud variables of one group of saved rows, in row order.
std::vector<CloudVar> fromRows(core::SavedGroup group) {
    std::vector<CloudVar> out;
    // A row with an empty cloud name is kept in the store only and gets no cloud variable.
    for (const core::SavedField* row : core::savedGroup(group))
        if (!row->cloud.empty())
            out.push_back({row->cloud, typeOfKey(row->key), row->key, row->field});
    return out;
}

// The array is indexed by the group's numeric value, so its order must follow SavedGroup: Shared,
// FarmState, FarmTexts, MoonState, MoonTexts. Being static, it is filled on the first call and
// outlives the spans made from it.
const std::vector<CloudVar>& table(core::SavedGroup group) {
    static const std::vector<CloudVar> tables[] = {
        [] {
            auto shared = fromRows(core::SavedGroup::Shared);
            shared.push_back(cloudvars::timeWorld);
            return shared;
        }(),
        fromRows(core::SavedGroup::FarmState), fromRows(core::SavedGroup::FarmTexts),
        fromRows(core::SavedGroup::MoonState), fromRows(core::SavedGroup::MoonTexts)};
    return tables[static_cast<size_t>(group)];
}

}  // namespace

std::span<const CloudVar> CloudVariables::state(core::Stage stage) {
    return table(core::stateGroup(stage));
}
std::span<const CloudVar> CloudVariables::texts(core::Stage stage) {
    return table(core::textGroup(stage));
}
std::span<const CloudVar> CloudVariables::shared() {
    return table(core::SavedGroup::Shared);
}

platform::CloudValue CloudVariables::defaultValue(CloudType type) {
    switch (type) {
        case CloudType::Int:
            return int32_t{0};
        case CloudType::Float:
            return 0.0f;
        case CloudType::String:
            break;
    }
    return std::string("0");
}

void CloudVariables::declareAll(platform::CloudService& cloud) {
    for (core::Stage s : {core::Stage::Farm, core::Stage::Moon})
        for (auto list : {state(s), texts(s)})
            for (const CloudVar& var : list) cloud.declare(var.key(), defaultValue(var.type));
    for (const CloudVar& var : shared()) cloud.declare(var.key(), defaultValue(var.type));
}

// Only the Int and Float variables of the moon's state list are zeroed. Text variables change only
// if startPrices names them, and the moon's next-purchase texts are not touched.
void CloudVariables::resetMoonStartValues(platform::CloudService& cloud,
                                          std::span<const StartPrice> startPrices) {
    for (const CloudVar& var : state(core::Stage::Moon)) {
        if (var.name == "tutstarterM") continue;  // a new moon run keeps the tutorial flag
        if (var.type == CloudType::Int) cloud.setInt(var.key(), 0);
        if (var.type == CloudType::Float) cloud.setFloat(var.key(), 0.0f);
    }
    for (const StartPrice& p : startPrices) cloud.setString(p.variable, p.price);
}

// Fractions of a second are dropped. The text takes 19 characters for a four-digit year, so it
// fits the buffer with its terminator.
std::string CloudVariables::localDateTimeText(double utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

void CloudVariables::stampSaveTime(platform::CloudService& cloud, double utcSeconds) {
    cloud.setString(cloudvars::timeWorld.key(), localDateTimeText(utcSeconds));
}

void CloudVariables::saveMoonLaunch(platform::CloudService& cloud,
                                    std::span<const StartPrice> startPrices) {
    resetMoonStartValues(cloud, startPrices);
    cloud.save();
}

void CloudVariables::saveRebirth(platform::CloudService& cloud, int32_t multiplier,
                                 double utcSeconds, std::span<const StartPrice> startPrices) {
    // All the writes come before the one save, so the stage, the start values, the multiplier and
    // the time go out together.
    cloud.setInt(cloudvars::moon.key(), 0);
    resetMoonStartValues(cloud, startPrices);
    cloud.setInt(cloudvars::rebirthCarpan.key(), multiplier);
    stampSaveTime(cloud, utcSeconds);
    cloud.save();
}

std::string CloudVariables::lastSaveTime(const platform::CloudService* cloud) {
    return cloud ? cloud->savedString(cloudvars::timeWorld.key()) : "0";
}

}  // namespace persistence
