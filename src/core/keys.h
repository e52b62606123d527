#pragma once
// Every key of the saved game, with its type. Keys are case-sensitive and differ by one letter
// in places ("goldmiktar" and "goldMiktar" are two keys), so they are written only here.
#include <cstdint>
#include <string_view>

namespace core {

enum class KeyType { Int, Float, String };

struct Key {
    std::string_view name;
    KeyType type;
    constexpr operator std::string_view() const { return name; }
    std::string str() const { return std::string(name); }
};

constexpr Key IntKey(std::string_view n) {
    return {n, KeyType::Int};
}
constexpr Key FloatKey(std::string_view n) {
    return {n, KeyType::Float};
}
constexpr Key StringKey(std::string_view n) {
    return {n, KeyType::String};
}

namespace keys {
// Shared by both scenes
inline constexpr Key moon = IntKey("moon");
inline constexpr Key reb = IntKey("reb");
inline constexpr Key dil = IntKey("dil");
inline constexpr Key ses = IntKey("ses");
inline constexpr Key saver = IntKey("saver");
inline constexpr Key MoonCloud = IntKey("MoonCloud");
inline constexpr Key dateQuit = StringKey("dateQuit");
inline constexpr Key odul = IntKey("odul");
inline constexpr Key randomreklam = IntKey("randomreklam");

// Farm amounts and rates
inline constexpr Key egg = FloatKey("egg");
inline constexpr Key goldegg = FloatKey("goldegg");
inline constexpr Key miktar = FloatKey("miktar");
inline constexpr Key bekleme = IntKey("bekleme");
inline constexpr Key taptoplam = FloatKey("taptoplam");
inline constexpr Key goldmiktar = FloatKey("goldmiktar");
inline constexpr Key goldbekleme = IntKey("goldbekleme");
inline constexpr Key tutstart = IntKey("tutstart");

// Farm ladders: level and price of the next level
inline constexpr Key lvl = IntKey("lvl");
inline constexpr Key price = StringKey("price");
inline constexpr Key egglvl = IntKey("egglvl");
inline constexpr Key priceegg = StringKey("priceegg");
inline constexpr Key taplvl = IntKey("taplvl");
inline constexpr Key tap = StringKey("tap");
inline constexpr Key forlvl = IntKey("forlvl");
inline constexpr Key pricefor = StringKey("pricefor");

// Farm shop items
inline constexpr Key haylvl = IntKey("haylvl");
inline constexpr Key pricehay = StringKey("pricehay");
inline constexpr Key shovellvl = IntKey("shovellvl");
inline constexpr Key priceshovel = StringKey("priceshovel");
inline constexpr Key broomlvl = IntKey("broomlvl");
inline constexpr Key pricebroom = StringKey("pricebroom");
inline constexpr Key barrellvl = IntKey("barrellvl");
inline constexpr Key pricebarrel = StringKey("pricebarrel");
inline constexpr Key eggdeclvl = IntKey("eggdeclvl");
inline constexpr Key priceeggdec = StringKey("priceeggdec");
inline constexpr Key treelvl = IntKey("treelvl");
inline constexpr Key pricetree = StringKey("pricetree");
inline constexpr Key fertilizerlvl = IntKey("fertilizerlvl");
inline constexpr Key pricefertilizer = StringKey("pricefertilizer");
inline constexpr Key lanternlvl = IntKey("lanternlvl");
inline constexpr Key pricelantern = StringKey("pricelantern");

// Farm next-purchase texts
inline constexpr Key chickmiktar = StringKey("chickmiktar");
inline constexpr Key chickbekleme = StringKey("chickbekleme");
inline constexpr Key eggMiktar = StringKey("eggMiktar");
inline constexpr Key tapMiktar = StringKey("tapMiktar");
inline constexpr Key goldMiktar = StringKey("goldMiktar");
inline constexpr Key goldBekleme = StringKey("goldBekleme");
inline constexpr Key treeMiktar = StringKey("treeMiktar");
inline constexpr Key hayMiktar = StringKey("hayMiktar");
inline constexpr Key shovelMiktar = StringKey("shovelMiktar");
inline constexpr Key broomMiktar = StringKey("broomMiktar");
inline constexpr Key barrelMiktar = StringKey("barrelMiktar");
inline constexpr Key eggdecMiktar = StringKey("eggdecMiktar");
inline constexpr Key eggdecMiktartap = StringKey("eggdecMiktartap");
inline constexpr Key fertMiktar = StringKey("fertMiktar");
inline constexpr Key lanternMiktar = StringKey("lanternMiktar");

// Moon amounts and rates
inline constexpr Key pegg = FloatKey("pegg");
inline constexpr Key pureegg = FloatKey("pureegg");
inline constexpr Key peggmiktar = FloatKey("peggmiktar");
inline constexpr Key otopeggbekle = IntKey("otopeggbekle");
inline constexpr Key tiklatmiktar = FloatKey("tiklatmiktar");
inline constexpr Key pureeggmiktar = FloatKey("pureeggmiktar");
inline constexpr Key pureeggbekle = IntKey("pureeggbekle");
inline constexpr Key tutstartmoon = IntKey("tutstartmoon");

// Moon ladders and shop items
inline constexpr Key chick = IntKey("chick");
inline constexpr Key chickprice = StringKey("chickprice");
inline constexpr Key crack = IntKey("crack");
inline constexpr Key crackprice = StringKey("crackprice");
inline constexpr Key pureegglvl = IntKey("pureegglvl");
inline constexpr Key pureeggprice = StringKey("pureeggprice");
inline constexpr Key tapp = IntKey("tapp");
inline constexpr Key tappprice = StringKey("tappprice");
inline constexpr Key reactor = IntKey("reactor");
inline constexpr Key reactorprice = StringKey("reactorprice");
inline constexpr Key ship = IntKey("ship");
inline constexpr Key light = IntKey("light");
inline constexpr Key lightprice = StringKey("lightprice");
inline constexpr Key adlight = IntKey("adlight");
inline constexpr Key adlightprice = StringKey("adlightprice");
inline constexpr Key antenna = IntKey("antenna");
inline constexpr Key antennaprice = StringKey("antennaprice");
inline constexpr Key server = IntKey("server");
inline constexpr Key serverprice = StringKey("serverprice");
inline constexpr Key fuel = IntKey("fuel");
inline constexpr Key fuelprice = StringKey("fuelprice");
inline constexpr Key anten = IntKey("anten");
inline constexpr Key antenprice = StringKey("antenprice");

// Moon next-purchase texts
inline constexpr Key chickkMiktar = StringKey("chickkMiktar");
inline constexpr Key chickkBekleme = StringKey("chickkBekleme");
inline constexpr Key egggMiktar = StringKey("egggMiktar");
inline constexpr Key peggMiktar = StringKey("peggMiktar");
inline constexpr Key peggBekleme = StringKey("peggBekleme");
inline constexpr Key tappMiktar = StringKey("tappMiktar");
inline constexpr Key reactorMiktar = StringKey("reactorMiktar");
inline constexpr Key lightMiktar = StringKey("lightMiktar");
inline constexpr Key adLightMiktar = StringKey("adLightMiktar");
inline constexpr Key antennaMiktar = StringKey("antennaMiktar");
inline constexpr Key serverMiktar = StringKey("serverMiktar");
inline constexpr Key fuelMiktar = StringKey("fuelMiktar");
inline constexpr Key BaseMiktar = StringKey("BaseMiktar");
}  // namespace keys

}  // namespace core
