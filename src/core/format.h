#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace core {

// The short display of an amount: "1.50K", "25.00B", "999.5". 32-bit float arithmetic throughout.
std::string formatAmount(float amount);

// formatAmount of a value shown every frame, made again only when the value changes.
class AmountText {
public:
    const std::string& of(float amount) {
        uint32_t bits = 0;
        std::memcpy(&bits, &amount, sizeof bits);  // the browser build's library has no bit_cast
        if (!made_ || bits != bits_) text_ = formatAmount(amount);
        made_ = true;
        bits_ = bits;
        return text_;
    }

private:
    bool made_ = false;
    uint32_t bits_ = 0;
    std::string text_;
};

// A rate ("+11.3/s"): at most three significant digits below 1,000 ("11.3", "0.5", "123"), the
// suffixes of formatAmount from there on, so that a rate never reads longer than an amount.
std::string formatRate(float perSecond);

// The shortest text that reads back to exactly the same float ("1.5", "3e+10"); logs and dumps.
std::string floatText(float f);

}  // namespace core
