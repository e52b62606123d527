#include "persistence/connectivity.h"

#include "persistence/cloud_save_flow.h"

namespace persistence {

void Connectivity::bind(engine::Binder& b, RoutineHost& host) {
    host_ = &host;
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
    if (host_) host_->start(BaglantiDongusu(), "BaglantiDongusu");
}

engine::Routine Connectivity::BaglantiDongusu() {
    for (;;) {
        if (services_.device.reachable()) cloud_.CloudSave();
        co_await engine::wait(reconnectSeconds());
    }
}

void Connectivity::showNetworkState() {
    bool online = services_.device.reachable();
    cloudDeactive->setActive(!online);
    cloudActive->setActive(online);
    if (!online) cloud_.CloudMenuKapat();
    noWifiButton->setActive(!online);
}

void Connectivity::noWifi() {
    if (*stage_.dil != 0) {
        noWifiText->fontSize = 20;
        noWifiText->text =
            "internet baglantisinin olmamasi, cevrimdisi kazanclari, bulut kaydini, odullu "
            "reklamlari ve benzerlerini kullanamayacaginiz anlamina gelir.";
    } else {
        noWifiText->fontSize = 25;
        noWifiText->text =
            "no internet connection means you cannot use offline earnings,  cloud save, rewarded "
            "ads and such.";
    }
    if (host_) host_->start(noWifiPanelSayac(), "noWifiPanelSayac");
}

engine::Routine Connectivity::noWifiPanelSayac() {
    noWifiPanel->setActive(true);
    co_await engine::wait(4);
    noWifiPanel->setActive(false);
}

}  // namespace persistence
