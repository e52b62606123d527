#include "i18n/language.h"

namespace i18n {

std::optional<Language> languageOf(int32_t dil, OtherValues others) {
    if (dil == 0) return Language::English;
    if (dil == 1) return Language::Turkish;
    if (others == OtherValues::Turkish) return Language::Turkish;
    return std::nullopt;
}

}  // namespace i18n
