#include "core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "compat/charconv.h"

namespace core {

namespace {
struct Tier {
    float threshold;
    const char* suffix;
};
// The thresholds are the nearest floats to the decimal values; first match wins.
constexpr Tier kTiers[] = {
    {1e18f, "ab"}, {1e15f, "aa"}, {1e12f, "T"}, {1e9f, "B"}, {1e6f, "M"}, {1e3f, "K"},
};
}  // namespace

// Shown for every counter of every frame: to_chars rounds as printf does ("%.2f", "%.7g"), at a
// fraction of its cost.
std::string formatAmount(float amount) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    for (const auto& t : kTiers) {
        if (amount >= t.threshold) {
            double mantissa = amount / t.threshold;
            char* end = compat::toChars(buf, buf + 48, mantissa, std::chars_format::fixed, 2).ptr;
            return std::string(buf, end) + t.suffix;
        }
    }
    char* end = compat::toChars(buf, buf + sizeof buf, static_cast<double>(amount),
                                std::chars_format::general, 7)
                    .ptr;
    return std::string(buf, end);
}

std::string formatRate(float perSecond) {
    // What three digits would round up to 1000 reads as the thousand it is.
    if (perSecond >= 999.5f && perSecond < 1000.0f) perSecond = 1000.0f;
    if (!std::isfinite(perSecond) || std::abs(perSecond) >= 999.5f) return formatAmount(perSecond);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(perSecond));
    return buf;
}

std::string floatText(float f) {
    char buf[32];
    auto [end, ec] = compat::toChars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace core
