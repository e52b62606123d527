#pragma once
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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

// Writes n and then the suffix into a label's text, in its own storage, and only where the text
// differs: a number shown every frame costs nothing while it stays.
inline void writeNumber(std::string& text, int32_t n, std::string_view suffix = {}) {
    char buf[32];
    size_t size = static_cast<size_t>(std::to_chars(buf, buf + 11, n).ptr - buf);
    if (suffix.size() > sizeof buf - size) {  // a suffix longer than any unit: written as is
        text.assign(buf, size);
        text.append(suffix);
        return;
    }
    if (!suffix.empty()) std::memcpy(buf + size, suffix.data(), suffix.size());
    size += suffix.size();
    if (std::string_view(text) != std::string_view(buf, size)) text.assign(buf, size);
}

// writeNumber's text of a number shown every frame, made again only when the number or the
// suffix changes; the label is then only compared with it.
class NumberText {
public:
    const std::string& of(int32_t n, std::string_view suffix = {}) {
        if (!made_ || n != n_ || suffix != suffix_) {
            writeNumber(text_, n, suffix);
            suffix_.assign(suffix);
        }
        made_ = true;
        n_ = n;
        return text_;
    }

private:
    bool made_ = false;
    int32_t n_ = 0;
    std::string suffix_, text_;
};

// A rate ("+11.3/s"): at most three significant digits below 1,000 ("11.3", "0.5", "123"), the
// suffixes of formatAmount from there on, so that a rate never reads longer than an amount.
std::string formatRate(float perSecond);

// The shortest text that reads back to exactly the same float ("1.5", "3e+10"); logs and dumps.
std::string floatText(float f);

}  // namespace core
