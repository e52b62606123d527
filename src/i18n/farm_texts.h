#pragma once
// The farm scene's texts in English and Turkish: the fixed ones and the per-frame ones.
// Per-frame templates draw on the next-purchase texts by their field names ("{chickMiktar}"),
// the rebirth multiplier ("{multiplier}") and the time of the last cloud save ("{timeWorld}").
#include <span>

#include "i18n/text_table.h"

namespace i18n {

std::span<const FixedText> farmFixedTexts();
std::span<const FrameText> farmFrameTexts();

}  // namespace i18n
