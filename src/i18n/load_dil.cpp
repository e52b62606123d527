#include "i18n/load_dil.h"

#include "core/keys.h"

namespace i18n {

void LoadDil::start() {
    dil = services_.prefs().getInt(core::keys::dil);
}

void LoadDil::update() {
    dil = services_.prefs().getInt(core::keys::dil);
    if (dil == 1) loadText->text = "Yukleniyor...";
    if (dil == 0) loadText->text = "Loading...";
}

}  // namespace i18n
