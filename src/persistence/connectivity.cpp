/*
 * Keeps the cloud connection and the network icons in step with the device's reachability. A
 * routine retries the sign-in at the stage's interval, while a per-frame check switches the icons
 * and closes the cloud menu when offline. Both need bind to have run first, since it supplies the
 * owner and the objects.
 */
#include "persistence/connectivity.h"

#include "i18n/language.h"
#include "i18n/texts.h"
#include "persistence/cloud_save_flow.h"

namespace persistence {

void Connectivity::bind(engine::Binder& b, engine::Component& owner) {
    owner_ = &owner;
    cloudActive = b.object("cloudActive");
    cloudDeactive = b.object("cloudDeactive");
    noWifiButton = b.button("noWifiButton");
    noWifiPanel = b.object("noWifiPanel");
    noWifiText = b.label("noWifiText");
}

void Connectivity::registerHandlers(engine::HandlerTable& t, const std::string& component) {
    t.add(component, "noWifi", [this] { noWifi(); });
}

void Connectivity::startBaglantiDongusu() {
    if (owner_) owner_->startRoutine(BaglantiDongusu(), "BaglantiDongusu");
}

engine::Routine Connectivity::BaglantiDongusu() {
    for (;;) {
        // Tried at once on start; when offline, the turn is skipped and the wait still runs.
        if (services_.device.reachable()) cloud_.CloudSave();
        co_await engine::wait(reconnectSeconds());
    }
}

void Connectivity::showNetworkState() {
    // An empty shownOnline_ equals neither true nor false, so the first call sets the icons.
    bool online = services_.device.reachable();
    // Shown for this state already and nothing shown or hidden since: the icons are as they were.
    if (online != shownOnline_ || engine::Object::activeChanges() != shownAt_) {
        cloudDeactive->setActive(!online);
        cloudActive->setActive(online);
        noWifiButton->setActive(!online);
        shownOnline_ = online;
        // Read after the three setActive calls, so that changes they make themselves do not
        // trigger another pass next frame.
        shownAt_ = engine::Object::activeChanges();
    }
    if (!online) cloud_.CloudMenuKapat();
}

void Connectivity::noWifi() {
    i18n::write(noWifiText, i18n::texts::noWifi, *stage_.dil);
    if (owner_) owner_->startRoutine(noWifiPanelSayac(), "noWifiPanelSayac");
}

engine::Routine Connectivity::noWifiPanelSayac() {
    noWifiPanel->setActive(true);
    co_await engine::wait(4);
    noWifiPanel->setActive(false);
}

}  // namespace persistence
