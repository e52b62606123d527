#include "compat/charconv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace compat {

namespace detail {

namespace {

// The digits of a decimal in scientific form ("d.ddde+XX"), without the point.
struct Decimal {
    char digits[16] = {};
    int count = 0;
    int exponent = 0;  // of the first digit
};

Decimal parseScientific(const char* s) {
    Decimal d;
    for (; *s && *s != 'e'; ++s)
        if (*s >= '0' && *s <= '9') d.digits[d.count++] = *s;
    d.exponent = *s == 'e' ? std::atoi(s + 1) : 0;
    return d;
}

bool readsBack(const Decimal& d, float f) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*se%d", d.count, d.digits, d.exponent - d.count + 1);
    return std::strtof(text, nullptr) == f;
}

// One unit up in the last digit (9.99 to 10.0 moves the exponent).
Decimal nextUp(Decimal d) {
    int i = d.count - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        std::memmove(d.digits + 1, d.digits, static_cast<size_t>(d.count));
        d.digits[0] = '1';
        ++d.exponent;
        d.digits[d.count] = '\0';
    }
    return d;
}

// The fewest digits that read back as a (finite, above 0). printf rounds to the nearest decimal
// of each length; where a power of two makes the float's interval lopsided, the one above may be
// the only one that reads back.
Decimal shortestDigits(float a) {
    for (int p = 1;; ++p) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(a));
        Decimal d = parseScientific(text);
        if (readsBack(d, a)) return d;
        if (Decimal up = nextUp(d); up.count == p && readsBack(up, a)) return up;
    }
}

std::string layOut(const Decimal& d, float a) {
    const int n = d.count, e = d.exponent;
    const int expDigits = std::abs(e) >= 100 ? 3 : 2;
    const int sciLength = n + (n > 1 ? 1 : 0) + 2 + expDigits;
    const int fixedLength = e >= 0 ? (e + 1 >= n ? e + 1 : n + 1) : n + 1 - e;
    const std::string digits(d.digits, static_cast<size_t>(n));
    if (fixedLength <= sciLength) {
        if (e + 1 >= n) {  // a whole number: its exact digits are as short and closer
            char text[48];
            std::snprintf(text, sizeof text, "%.0f", static_cast<double>(a));
            return text;
        }
        if (e >= 0) {
            const auto point = static_cast<size_t>(e) + 1;
            return digits.substr(0, point) + "." + digits.substr(point);
        }
        return "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%0*d", e < 0 ? '-' : '+', expDigits, std::abs(e));
    return digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + exp;
}

}  // namespace

std::to_chars_result shortestFloat(char* first, char* last, float f) {
    std::string text = std::signbit(f) ? "-" : "";
    float a = std::fabs(f);
    if (std::isnan(f))
        text += "nan";
    else if (std::isinf(f))
        text += "inf";
    else if (a == 0)
        text += "0";
    else
        text += layOut(shortestDigits(a), a);
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    // to_chars writes no terminating zero either.
    std::copy(text.begin(), text.end(), first);
    return {first + text.size(), std::errc()};
}

std::to_chars_result printed(char* first, char* last, double d, std::chars_format format,
                             int precision) {
    // Room for any double in fixed notation (308 digits before the point) and its decimals.
    char text[400];
    const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*g";
    const int n = std::snprintf(text, sizeof text, pattern, std::clamp(precision, 0, 60), d);
    if (n < 0 || last - first < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

}  // namespace detail

std::to_chars_result toChars(char* first, char* last, double d, std::chars_format format,
                             int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, d, format, precision);
#else
    return detail::printed(first, last, d, format, precision);
#endif
}

std::to_chars_result toChars(char* first, char* last, float f) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, f);
#else
    return detail::shortestFloat(first, last, f);
#endif
}

}  // namespace compat
