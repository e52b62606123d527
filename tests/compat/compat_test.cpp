// The stand-ins for what an older standard library lacks must behave as the library does.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "compat/bit.h"
#include "compat/charconv.h"

namespace {

std::string library(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

std::string fallback(float f) {
    char buf[64];
    auto r = compat::detail::shortestFloat(buf, buf + sizeof buf, f);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// The floats whose text is hardest to get right: powers of two (their interval is lopsided),
// the ends of each decade, whole numbers past 2^24, the smallest and largest, and the special
// values; then every float at a stride through the whole range and random ones.
std::vector<float> hardFloats() {
    std::vector<float> v = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3,
                            123456792.0f,
                            16777217.0f,
                            1e38f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (int e = -149; e <= 127; ++e) {
        float p = std::ldexp(1.0f, e);
        v.insert(v.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY), -p});
    }
    for (int e = -45; e <= 38; ++e) {
        float d = std::strtof(("1e" + std::to_string(e)).c_str(), nullptr);
        v.insert(v.end(), {d, std::nextafter(d, 0.0f), std::nextafter(d, INFINITY)});
    }
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 16411)
        v.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits)));
    std::mt19937 random(20);
    for (int i = 0; i < 100000; ++i)
        v.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
    return v;
}

TEST(Compat, FloatTextMatchesTheLibraryCharacterForCharacter) {
    int wrong = 0;
    for (float f : hardFloats()) {
        if (fallback(f) == library(f)) continue;
        ADD_FAILURE() << std::bit_cast<uint32_t>(f) << ": " << fallback(f) << " vs " << library(f);
        if (++wrong == 10) break;
    }
}

TEST(Compat, FloatTextRefusesABufferTooShort) {
    char buf[4];
    auto r = compat::detail::shortestFloat(buf, buf + sizeof buf, 0.125f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

// The amounts' texts: two decimals of a mantissa, seven significant digits of a count, and the
// halves between that are rounded to even.
TEST(Compat, PrecisionTextMatchesTheLibrary) {
    std::vector<double> values = {0.005, 0.015, 0.125, 2.675, 999.995, 1234567.5, 1e21, -0.0};
    for (float f : hardFloats()) values.insert(values.end(), {f, f / 1e3f, f / 1e18f});
    const std::pair<std::chars_format, int> formats[] = {{std::chars_format::fixed, 2},
                                                         {std::chars_format::general, 7}};
    int wrong = 0;
    for (auto [format, precision] : formats) {
        for (double d : values) {
            if (!std::isfinite(d)) continue;
            char mine[400], theirs[400];
            auto a = compat::detail::printed(mine, mine + sizeof mine, d, format, precision);
            auto b = std::to_chars(theirs, theirs + sizeof theirs, d, format, precision);
            if (std::string(mine, a.ptr) == std::string(theirs, b.ptr)) continue;
            ADD_FAILURE() << d << ": " << std::string(mine, a.ptr) << " vs "
                          << std::string(theirs, b.ptr);
            if (++wrong == 10) return;
        }
    }
}

TEST(Compat, PrecisionTextRefusesABufferTooShort) {
    char buf[4];
    auto r = compat::detail::printed(buf, buf + sizeof buf, 123.456, std::chars_format::fixed, 2);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(Compat, BitCastKeepsEveryBit) {
    for (uint32_t bits : {0u, 0x80000000u, 0x7fc00001u, 0x3dcccccdu, 0xffffffffu})
        EXPECT_EQ(compat::bit_cast<uint32_t>(compat::bit_cast<float>(bits)), bits);
}

}  // namespace
