#!/usr/bin/env bash
# Screenshots of the farm, the moon base and each of their panels, in English and Turkish, on
# four screen shapes (9:16, 9:19.5, 9:21 and landscape), into docs/screens/ or the folder given
# (the moon's as moon_*.png). Each run starts from a fresh save in a temporary folder at a fixed
# time without a network, so the same build gives the same pixels.
#   EGGFARM_SHAPES="360x640 1920x1080"  other shapes (default: 540x960 444x960 405x960 960x540)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screens}
bin=${EGGFARM_BIN:-build/eggfarm}
shapes=${EGGFARM_SHAPES:-540x960 444x960 405x960 960x540}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The farm with every prop bought, then each panel with its name for the file.
shots() {
    local dir=$1 dil=$2
    cat <<SCRIPT
net off
set dil int $dil
set egg float 1e12
set goldegg float 1000000
wait 2
call AutoEgg.tutkapat
call AutoEgg.tavukupgrade
call AutoEgg.tavukupgrade
call AutoEgg.forageup
call AutoEgg.hay
call AutoEgg.shovel
call AutoEgg.broom
call AutoEgg.barrel
call AutoEgg.eggdec
call AutoEgg.goldentree
call AutoEgg.fertilizer
call AutoEgg.lantern
wait 4.5
tap 200 520
frames 6
screenshot $dir/farm.png
wait 1
call AutoEgg.upgradeAc
frames 2
screenshot $dir/upgrade.png
click chickenBuyButton
frames 2
screenshot $dir/upgrade_notice.png
call AutoEgg.shopac
frames 2
screenshot $dir/shop.png
call AutoEgg.staticsPanelAc
frames 2
screenshot $dir/stats.png
call AutoEgg.BuyEggPanelAc
frames 2
screenshot $dir/eggshop.png
call AutoEgg.settingsPanelAc
frames 2
screenshot $dir/settings.png
call AutoEgg.dilpanelac
frames 2
screenshot $dir/languages.png
back
call AutoEgg.creditsPanelAc
frames 2
screenshot $dir/credits.png
back
call AutoEgg.sifirla
frames 2
screenshot $dir/reset.png
back
call AutoEgg.GameServicesAc
frames 2
screenshot $dir/leaderboard.png
back
call SaveTransferPanel.exportSave
frames 2
screenshot $dir/export.png
call SaveTransferPanel.importSave
frames 2
screenshot $dir/import.png
back
wait 3.2
back
call AutoEgg.suitchickenPanelAcKapat
frames 2
screenshot $dir/suit.png
back
call AutoEgg.tutac
frames 2
screenshot $dir/tutorial.png
SCRIPT
}

# The moon base with every prop bought and the ship on its pad, then each panel.
moon_shots() {
    local dir=$1 dil=$2
    cat <<SCRIPT
net off
set moon int 1
set dil int $dil
set tutstartmoon int 1
set pegg float 200000000000
set pureegg float 2000000
wait 2
call MoonAutoEgg.chickupgrade
call MoonAutoEgg.crackupgrade
call MoonAutoEgg.tapp
call MoonAutoEgg.pureeggs
call MoonAutoEgg.reactor
call MoonAutoEgg.lightUp
call MoonAutoEgg.adlightup
call MoonAutoEgg.antennaup
call MoonAutoEgg.serverup
call MoonAutoEgg.serverup
call MoonAutoEgg.fuelUp
call MoonAutoEgg.antenUp
call MoonAutoEgg.ship
wait 4.5
call MoonAutoEgg.RebirthPanelKapat
tap 200 560
frames 10
tap 200 560
wait 0.6
screenshot $dir/moon.png
wait 1
call MoonAutoEgg.upanelAc
frames 2
screenshot $dir/moon_upgrade.png
click chickenRowBuyButton
frames 2
screenshot $dir/moon_upgrade_notice.png
call MoonAutoEgg.shopPanelAc
frames 2
screenshot $dir/moon_shop.png
call MoonAutoEgg.staticPanelac
frames 2
screenshot $dir/moon_stats.png
call MoonAutoEgg.BuyEggPanelAc
frames 2
screenshot $dir/moon_eggshop.png
call MoonAutoEgg.settingsPanelAc
frames 2
screenshot $dir/moon_settings.png
call MoonAutoEgg.dilpanelac
frames 2
screenshot $dir/moon_languages.png
back
call MoonAutoEgg.creditsPanelAc
frames 2
screenshot $dir/moon_credits.png
back
call MoonAutoEgg.resetall
frames 2
screenshot $dir/moon_reset.png
back
call MoonAutoEgg.GameServicesAc
frames 2
screenshot $dir/moon_leaderboard.png
back
back
call MoonAutoEgg.RebirthPanelAc
wait 2.5
screenshot $dir/moon_rebirth.png
back
call MoonAutoEgg.tutac
frames 2
screenshot $dir/moon_tutorial.png
SCRIPT
}

for lang in en tr; do
    dil=0
    [ "$lang" = tr ] && dil=1
    for shape in $shapes; do
        dir="$out/$lang-$shape"
        mkdir -p "$dir"
        for stage in shots moon_shots; do
            "$stage" "$dir" "$dil" | "$bin" --headless --screen "$shape" \
                --utc 2026-12-23T10:00:00Z --time-server 127.0.0.1:9 \
                --data-dir "$tmp/$lang-$shape-$stage" --script - >/dev/null
        done
    done
done
echo "screenshots in $out/"
