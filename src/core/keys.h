#pragma once
// Every key of the saved game, with its type. Keys are case-sensitive and differ by one letter
// in places ("goldmiktar" and "goldMiktar" are two keys), so each is written once, in
// saved_fields.def, and named here after itself (core::keys::goldmiktar).
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

enum class KeyType { Int, Float, String };

struct Key {
    std::string_view name;
    KeyType type;
    constexpr operator std::string_view() const { return name; }
    std::string str() const { return std::string(name); }
};

constexpr Key StringKey(std::string_view n) {
    return {n, KeyType::String};
}

namespace keys {
#define SAVED(key, type, cloud, field, group, kind) inline constexpr Key key{#key, KeyType::type};
#include "core/saved_fields.def"
#undef SAVED
}  // namespace keys

}  // namespace core
