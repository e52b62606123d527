#include "persistence/cloud_variables.h"

#include <ctime>

namespace persistence {

namespace {

using platform::CloudType;
namespace k = core::keys;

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

// A variable of the same type as the store key it mirrors.
constexpr CloudVar v(std::string_view name, core::Key mirror) {
    return CloudVar{name, typeOfKey(mirror), mirror};
}

constexpr CloudVar kFarmState[] = {
    cloudvars::egg,
    v("goldegg", k::goldegg),
    v("eggmiktar", k::miktar),
    v("beklemesuresi", k::bekleme),
    v("taptoplam", k::taptoplam),
    v("goldeggmiktar", k::goldmiktar),
    v("goldbeklemesuresi", k::goldbekleme),
    v("tavuklvl", k::lvl),
    v("priceint", k::price),
    v("egglvl", k::egglvl),
    v("priceegg", k::priceegg),
    v("taplvl", k::taplvl),
    v("tappricestring", k::tap),
    v("foragelvl", k::forlvl),
    v("haylvl", k::haylvl),
    v("haypricestring", k::pricehay),
    v("shovellvl", k::shovellvl),
    v("shovelpricestring", k::priceshovel),
    v("broomlvl", k::broomlvl),
    v("broompricestring", k::pricebroom),
    v("barrellvl", k::barrellvl),
    v("barrelpricestring", k::pricebarrel),
    v("eggdeclvl", k::eggdeclvl),
    v("eggdecpricestring", k::priceeggdec),
    v("treelvl", k::treelvl),
    v("treepricestring", k::pricetree),
    v("lanternlvl", k::lanternlvl),
    v("lanternpricestring", k::pricelantern),
    v("fertilizerlvl", k::fertilizerlvl),
    v("fertilizerpricestring", k::pricefertilizer),
    v("tutstarter", k::tutstart),
};

constexpr CloudVar kFarmTexts[] = {
    v("chickMiktar", k::chickmiktar),
    v("chickBekleme", k::chickbekleme),
    v("eggMiktar", k::eggMiktar),
    v("tapMiktar", k::tapMiktar),
    v("goldMiktar", k::goldMiktar),
    v("goldBekleme", k::goldBekleme),
    v("treeMiktar", k::treeMiktar),
    v("hayMiktar", k::hayMiktar),
    v("shovelMiktar", k::shovelMiktar),
    v("broomMiktar", k::broomMiktar),
    v("barrelMiktar", k::barrelMiktar),
    v("eggdecMiktar", k::eggdecMiktar),
    v("eggdecMiktartap", k::eggdecMiktartap),
    v("fertMiktar", k::fertMiktar),
    v("lanternMiktar", k::lanternMiktar),
};

constexpr CloudVar kMoonState[] = {
    cloudvars::eggm,
    v("tiklatmiktar", k::tiklatmiktar),
    v("pureegg", k::pureegg),
    v("chicklvl", k::chick),
    v("chickpricestring", k::chickprice),
    v("eggmiktarm", k::peggmiktar),
    v("otoeggbekle", k::otopeggbekle),
    v("cracklvl", k::crack),
    v("crackpricestring", k::crackprice),
    v("tapplvl", k::tapp),
    v("tapppricestring", k::tappprice),
    v("pureegglvl", k::pureegglvl),
    v("pureeggpricestring", k::pureeggprice),
    v("pureeggmiktar", k::pureeggmiktar),
    v("pureeggbekle", k::pureeggbekle),
    v("reactorlvl", k::reactor),
    v("reactorpricestring", k::reactorprice),
    v("shiplvl", k::ship),
    v("lightlvl", k::light),
    v("lightpricestring", k::lightprice),
    v("adlightlvl", k::adlight),
    v("adlightpricestring", k::adlightprice),
    v("antennalvl", k::antenna),
    v("antennapricestring", k::antennaprice),
    v("serverlvl", k::server),
    v("serverpricestring", k::serverprice),
    v("fuellvl", k::fuel),
    v("fuelpricestring", k::fuelprice),
    v("antenlvl", k::anten),
    v("antenpricestring", k::antenprice),
    v("tutstarterM", k::tutstartmoon),
};

constexpr CloudVar kMoonTexts[] = {
    v("chickkMiktar", k::chickkMiktar),   v("chickkBekleme", k::chickkBekleme),
    v("egggMiktar", k::egggMiktar),       v("tappMiktar", k::tappMiktar),
    v("peggMiktar", k::peggMiktar),       v("peggBekleme", k::peggBekleme),
    v("reactorMiktar", k::reactorMiktar), v("lightMiktar", k::lightMiktar),
    v("adLightMiktar", k::adLightMiktar), v("antennaMiktar", k::antennaMiktar),
    v("serverMiktar", k::serverMiktar),   v("fuelMiktar", k::fuelMiktar),
    v("BaseMiktar", k::BaseMiktar),
};

constexpr CloudVar kShared[] = {cloudvars::moon, cloudvars::dil, cloudvars::rebirthCarpan,
                                cloudvars::timeWorld};

// What a new moon run starts from: every amount, rate and level 0, and the first prices.
struct StartPrice {
    std::string_view name;
    const char* price;
};
constexpr StartPrice kMoonStartPrices[] = {
    {"chickpricestring", "100"},    {"crackpricestring", "1K"},    {"tapppricestring", "1.5K"},
    {"pureeggpricestring", "2B"},   {"reactorpricestring", "10K"}, {"lightpricestring", "5K"},
    {"adlightpricestring", "7.5K"}, {"antennapricestring", "10K"}, {"serverpricestring", "15K"},
    {"fuelpricestring", "2K"},      {"antenpricestring", "2K"},
};

}  // namespace

std::span<const CloudVar> CloudVariables::farmState() {
    return kFarmState;
}
std::span<const CloudVar> CloudVariables::farmTexts() {
    return kFarmTexts;
}
std::span<const CloudVar> CloudVariables::moonState() {
    return kMoonState;
}
std::span<const CloudVar> CloudVariables::moonTexts() {
    return kMoonTexts;
}
std::span<const CloudVar> CloudVariables::shared() {
    return kShared;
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
    for (auto list : {farmState(), farmTexts(), moonState(), moonTexts(), shared()})
        for (const CloudVar& var : list) cloud.declare(var.key(), defaultValue(var.type));
}

void CloudVariables::resetMoonStartValues(platform::CloudService& cloud) {
    for (const CloudVar& var : moonState()) {
        if (var.name == "tutstarterM") continue;  // a new moon run keeps the tutorial flag
        if (var.type == CloudType::Int) cloud.setInt(var.key(), 0);
        if (var.type == CloudType::Float) cloud.setFloat(var.key(), 0.0f);
    }
    for (const StartPrice& p : kMoonStartPrices) cloud.setString(std::string(p.name), p.price);
}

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

void CloudVariables::saveMoonLaunch(platform::CloudService& cloud) {
    resetMoonStartValues(cloud);
    cloud.save();
}

void CloudVariables::saveRebirth(platform::CloudService& cloud, int32_t multiplier,
                                 double utcSeconds) {
    cloud.setInt(cloudvars::moon.key(), 0);
    resetMoonStartValues(cloud);
    cloud.setInt(cloudvars::rebirthCarpan.key(), multiplier);
    stampSaveTime(cloud, utcSeconds);
    cloud.save();
}

std::string CloudVariables::lastSaveTime(const platform::CloudService* cloud) {
    return cloud ? cloud->getString(cloudvars::timeWorld.key()) : "0";
}

}  // namespace persistence
