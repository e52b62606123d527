#pragma once
// The moon scene's texts in English and Turkish: the fixed ones and the per-frame ones.
// Per-frame templates draw on the moon's next-purchase texts by their field names
// ("{chickkMiktar}"), the rebirth multiplier ("{multiplier}") and the time of the last cloud save
// ("{timeWorld}").
#include <span>

#include "i18n/language.h"
#include "i18n/text_table.h"

namespace i18n {

std::span<const FixedText> moonFixedTexts();
std::span<const FrameText> moonFrameTexts();

// The incoming-eggs caption as a language switch writes it, with two spaces before the 2x mark;
// the per-frame row (one space) follows in the same frame.
inline constexpr Text moonEgginOnSwitch{"incoming Eggs  /2x", "Gelen yumurta /2X"};
inline constexpr Text moonEgginPlain{"incoming Eggs", "Gelen yumurta"};
inline constexpr const char* kMoonEgginLabel = "moonDil.eggin";

}  // namespace i18n
