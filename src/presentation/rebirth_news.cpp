/*
 * Turns a multiplier left in the shared services into a timed notice: start() takes the value and
 * fills in the text, then show() reveals the panel and hides it after kSeconds.
 */
#include "presentation/rebirth_news.h"

#include <string>

#include "core/keys.h"
#include "i18n/text_table.h"
#include "i18n/texts.h"

namespace presentation {

void RebirthNews::bind(engine::Binder& b) {
    rebirthNotice = b.panel("rebirthNotice");
    rebirthNoticeText = b.label("rebirthNoticeText");
}

void RebirthNews::start() {
    int32_t multiplier = services_.rebirthNews;
    if (multiplier <= 0) return;
    // Cleared before the text lookup, so the news is used up even when no text is found.
    services_.rebirthNews = 0;  // told once
    auto text = i18n::texts::rebirthGave.in(services_.prefs().getInt(core::keys::dil));
    if (!text) return;
    rebirthNoticeText->text = i18n::fill(*text, {{"multiplier", std::to_string(multiplier)}});
    startRoutine(show(), "show");
}

engine::Routine RebirthNews::show() {
    rebirthNotice->setActive(true);
    co_await engine::wait(kSeconds);
    rebirthNotice->setActive(false);
}

}  // namespace presentation
