/*
 * Rereads the saved language every frame, so the loading label follows a change without being
 * told.
 */
#include "i18n/load_dil.h"

#include "core/keys.h"
#include "i18n/texts.h"

namespace i18n {

void LoadDil::start() {
    dil = services_.prefs().getInt(core::keys::dil);
}

void LoadDil::update() {
    dil = services_.prefs().getInt(core::keys::dil);
    if (auto text = texts::loading.in(dil)) loadText->text = *text;
}

}  // namespace i18n
