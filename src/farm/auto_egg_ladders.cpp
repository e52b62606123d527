// AutoEgg's four upgrade ladders, all bought by one routine over the rows of farm_tables.cpp.
#include "farm/auto_egg.h"
#include "farm/farm_tables.h"

namespace farm {

namespace k = core::keys;

void AutoEgg::tavukupgrade() {
    buyLadder(chickenLadder());
}
void AutoEgg::eggupgrade() {
    buyLadder(eggLadder());
}
void AutoEgg::tap() {
    buyLadder(tapLadder());
}
void AutoEgg::forageup() {
    buyLadder(forageLadder());
}

void AutoEgg::buyLadder(const Ladder& ladder) {
    int32_t& level = this->*ladder.level;
    // Past the top (or below the bottom) the button does nothing at all.
    if (level < 0 || level >= static_cast<int32_t>(ladder.rows.size())) return;
    const int32_t before = level;
    const LadderRow& row = ladder.rows[static_cast<size_t>(before)];
    if (!(egg >= row.cost)) {  // written so that a NaN never pays
        startNotice(Notice::notE);
        return;
    }
    egg -= row.cost;
    prefs_.setFloat(k::egg, egg);

    level = before + 1;
    float& amount = this->*ladder.amount;
    amount += row.adds;
    prefs_.setFloat(ladder.amountKey, amount);
    if (ladder.cycle) {
        this->*ladder.cycle = row.cooldown;
        prefs_.setInt(ladder.cycleKey, row.cooldown);
    }
    if (ladder.productionFlag) this->*ladder.productionFlag = true;
    if (before == 0 && ladder.firstRoutine)
        startRoutine((this->*ladder.firstRoutine)(), ladder.firstRoutineName);

    (this->*ladder.levelLabel)->text = std::to_string(level);
    prefs_.setInt(ladder.levelKey, level);
    this->*ladder.price = row.price;
    prefs_.setString(ladder.priceKey, row.price);
    for (const LadderProp& p : ladder.props)
        if (p.object && before >= p.fromLevel && before <= p.toLevel)
            (this->*p.object)->setActive(true);
    for (size_t i = 0; i < ladder.next.size(); ++i) {
        if (!ladder.next[i].field) continue;
        this->*ladder.next[i].field = row.next[i];
        prefs_.setString(ladder.next[i].key, row.next[i]);
    }
    startNotice(row.notice);
}

}  // namespace farm
