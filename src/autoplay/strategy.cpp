/*
 * Turns a stage's saved levels and its balance rows into priced offers, then picks the one to buy
 * now, or none. survey reads the store into a Market, and choose ranks its offers, going back to
 * the store only to see what the remaining levels will cost. The pointer choose returns points
 * into that Market, which must outlive it unchanged. The store is only read here, so after a
 * purchase the Market is out of date and a new survey is needed.
 */
#include "autoplay/strategy.h"

#include <algorithm>

#include "core/saved_fields.h"

namespace autoplay {

double storeValue(const platform::PrefStore& store, core::Stage stage, const std::string& field) {
    const core::SavedField* row = core::savedField(stage, field);
    if (!row) return 0;
    if (row->key.type == core::KeyType::Int) return store.getInt(row->key.str());
    if (row->key.type == core::KeyType::Float) return store.getFloat(row->key.str());
    // A key that is neither int nor float counts as 0, like an unknown field, so callers cannot
    // tell either from a real zero.
    return 0;
}

int32_t storeLevel(const platform::PrefStore& store, core::Stage stage, const std::string& field) {
    const core::SavedField* row = core::savedField(stage, field);
    return row ? store.getInt(row->key.str()) : 0;
}

namespace {

using Values = std::map<std::string, double>;

// Copies only the fields that income depends on, so survey can try out a purchase on the copy.
Values producerFields(const StageRules& rules, const platform::PrefStore& store) {
    Values v;
    for (const Producer& p : rules.producers) {
        v[p.amount] = storeValue(store, rules.stage, p.amount);
        if (!p.cycle.empty()) v[p.cycle] = storeValue(store, rules.stage, p.cycle);
    }
    return v;
}

// Income per second by currency, as the fields stand.
Values incomeOf(const StageRules& rules, Values fields, double multiplier, double tapsPerSecond) {
    Values out;
    for (const Producer& p : rules.producers) {
        double amount = fields[p.amount] * multiplier;
        // An amount of 6 with multiplier 2 gives 4 per second on a cycle of 3, or 60 at 5 taps per
        // second. A cycle of zero or less earns nothing, which also avoids dividing by it.
        if (p.cycle.empty())
            out[p.currency] += amount * tapsPerSecond;
        else if (fields[p.cycle] > 0)
            out[p.currency] += amount / fields[p.cycle];
    }
    return out;
}

// How much of `to` one unit of `from` can become through the packs (1 for itself).
double worth(const stage::Balance& balance, const std::string& from, const std::string& to) {
    if (from == to) return 1;
    // Looks at single exchanges only: a pack giving 5 for 100 makes one unit worth 0.05, and
    // without a direct pack the worth is 0.
    double best = 0;
    for (const stage::Pack& p : balance.packs)
        if (p.pays == from && p.gets == to && p.price > 0)
            best = std::max(best, static_cast<double>(p.amount) / p.price);
    return best;
}

// Needs m.income filled and every currency of the cost in m.holding, because at() throws on a
// missing one. Currencies build up side by side, so the slowest sets the wait: holding 50 of a
// cost of 200 at 10 per second gives share 4 and wait 15.
void price(Offer& o, const Market& m) {
    o.affordable = true;
    o.share = 0;
    o.wait = 0;
    for (const auto& [field, amount] : o.cost) {
        double have = m.holding.at(field);
        if (have < amount) o.affordable = false;
        o.share = std::max(o.share, have > 0 ? amount / have : kNever);
        double rate = m.income.count(field) ? m.income.at(field) : 0;
        if (have < amount) o.wait = std::max(o.wait, rate > 0 ? (amount - have) / rate : kNever);
    }
}

bool requirementHolds(const stage::Item& item, const StageRules& rules,
                      const platform::PrefStore& store) {
    if (!item.requirement) return true;
    int32_t level = storeLevel(store, rules.stage, item.requirement->level);
    // Both bounds are inclusive, so an item can also drop out again once the level passes max.
    return level >= item.requirement->min && level <= item.requirement->max;
}

// Taking the smaller of the two keeps any level from 0 up to just below the result a valid index
// into rows.
int32_t topOf(const stage::Item& item) {
    return std::min<int32_t>(item.top, static_cast<int32_t>(item.rows.size()));
}

}  // namespace

Cost exitCost(const StageRules& rules, const stage::Balance& balance,
              const platform::PrefStore& store) {
    const stage::Item* item = balance.item(rules.exit.handler);
    // An empty cost means there is no exit to buy: no such item, or a level outside its rows.
    // survey then lists no exit offer.
    if (!item) return {};
    int32_t level = storeLevel(store, rules.stage, item->level);
    if (level < 0 || level >= topOf(*item)) return {};
    Cost c;
    const stage::Row& row = item->rows[static_cast<size_t>(level)];
    // Currencies and costs pair up by position; the shorter list ends the pairing.
    for (size_t i = 0; i < item->currency.size() && i < row.cost.size(); ++i)
        c.emplace_back(item->currency[i], row.cost[i]);
    return c;
}

Market survey(const StageRules& rules, const stage::Balance& balance,
              const platform::PrefStore& store, double tapsPerSecond) {
    Market m;
    for (const Currency& c : rules.currencies)
        m.holding[c.field] = storeValue(store, rules.stage, c.field);
    // An unsaved multiplier reads as 0, so the floor of 1 keeps income from vanishing.
    double multiplier = std::max(1.0, storeValue(store, rules.stage, "rebirthCarpan"));
    Values fields = producerFields(rules, store);
    Values now = incomeOf(rules, fields, multiplier, tapsPerSecond);
    for (const auto& [field, rate] : now) m.income[field] = rate;

    // Every currency any offer names, also one the stage's rules do not list.
    auto hold = [&](const Cost& cost) {
        for (const auto& [field, amount] : cost)
            if (!m.holding.count(field)) m.holding[field] = storeValue(store, rules.stage, field);
    };
    for (const stage::Item* item : balance.items()) {
        int32_t level = storeLevel(store, rules.stage, item->level);
        // The exit is added further down with its own flag; listed here too, it would be ranked
        // like an ordinary purchase.
        if (item->handler == rules.exit.handler || level < 0 || level >= topOf(*item)) continue;
        if (!requirementHolds(*item, rules, store)) continue;
        const stage::Row& row = item->rows[static_cast<size_t>(level)];
        Offer o;
        o.handler = item->handler;
        o.level = level;
        for (size_t i = 0; i < item->currency.size() && i < row.cost.size(); ++i)
            o.cost.emplace_back(item->currency[i], row.cost[i]);
        Values after = fields;
        // Adds come before sets, so a field named in both ends at the set value. Fields that no
        // producer uses have no effect on the income.
        for (const auto& [f, add] : row.adds) after[f] += add;
        for (const auto& [f, set] : row.sets) after[f] = set;
        Values gained = incomeOf(rules, after, multiplier, tapsPerSecond);
        o.payback = 0;
        // A cost of 300 that lifts income from 10 to 16 per second pays back in 50 seconds. Gains
        // in other currencies count at their pack rate, the slowest currency decides, and a
        // purchase that adds no income gets kNever.
        for (const auto& [field, amount] : o.cost) {
            double gain = 0;
            for (const auto& [coin, rate] : gained)
                gain += (rate - (now.count(coin) ? now.at(coin) : 0)) * worth(balance, coin, field);
            o.payback = std::max(o.payback, gain > 0 ? amount / gain : kNever);
        }
        // Must come before price, which looks up every currency of the cost in the holdings.
        hold(o.cost);
        price(o, m);
        m.offers.push_back(std::move(o));
    }
    for (const stage::Pack& p : balance.packs) {
        Offer o{p.handler, 0, {{p.pays, p.price}}, true};
        hold(o.cost);
        price(o, m);
        m.offers.push_back(std::move(o));
    }
    Cost exit = exitCost(rules, balance, store);
    if (!exit.empty()) {
        Offer o{rules.exit.handler, 0, exit, false, true};
        hold(o.cost);
        price(o, m);
        m.offers.push_back(std::move(o));
    }
    return m;
}

namespace {

// What is left to pay in a currency: every remaining level of every item, and the exit.
double stillNeeded(const std::string& currency, const stage::Balance& balance,
                   const StageRules& rules, const platform::PrefStore& store) {
    double sum = 0;
    for (const stage::Item* item : balance.items()) {
        // A negative saved level is counted from the first row, so it cannot index before the
        // start.
        int32_t level = std::max(0, storeLevel(store, rules.stage, item->level));
        for (size_t i = 0; i < item->currency.size(); ++i) {
            if (item->currency[i] != currency) continue;
            for (int32_t l = level; l < topOf(*item); ++l)
                if (i < item->rows[static_cast<size_t>(l)].cost.size())
                    sum += item->rows[static_cast<size_t>(l)].cost[i];
        }
    }
    return sum;
}

// Cheapest means the smallest share of what is held: 50 out of 1000 (0.05) goes before 2 out of 10
// (0.2). On a tie the earlier offer stays.
const Offer* cheapest(const Market& m) {
    const Offer* best = nullptr;
    for (const Offer& o : m.offers)
        if (!o.pack && !o.exit && o.affordable && (!best || o.share < best->share)) best = &o;
    return best;
}

// The best payback first; one that cannot be paid yet keeps its currencies for itself, but
// purchases in other currencies go ahead meanwhile.
const Offer* soonestPayback(const Market& m) {
    std::vector<const Offer*> ranked;
    // Sums with infinity could not be ranked. Items that add no income are therefore bought only
    // through cheapest, when nothing else can be ranked.
    for (const Offer& o : m.offers)
        if (!o.pack && !o.exit && o.payback != kNever && o.wait != kNever) ranked.push_back(&o);
    if (ranked.empty()) return cheapest(m);
    // A wait of 20 with a payback of 60 goes before a payback of 100 that is affordable now. Equal
    // sums keep the survey's order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Offer* a, const Offer* b) {
        return a->wait + a->payback < b->wait + b->payback;
    });
    std::vector<std::string> saving;
    for (const Offer* o : ranked) {
        bool free = true;
        for (const auto& [field, amount] : o->cost)
            free = free && std::find(saving.begin(), saving.end(), field) == saving.end();
        if (!free) continue;
        if (o->affordable) return o;
        // From here on, lower-ranked offers that cost any of these currencies are passed over,
        // even affordable ones.
        for (const auto& [field, amount] : o->cost) saving.push_back(field);
    }
    return nullptr;
}

// What the nearest purchase (or the exit) still lacks of `currency` when that is all it lacks;
// kNever when no purchase waits for it alone.
double shortfall(const Market& m, const std::string& currency) {
    double need = kNever;
    for (const Offer& o : m.offers) {
        if (o.pack) continue;
        double lack = 0;
        bool onlyThis = true;
        for (const auto& [field, amount] : o.cost) {
            double have = m.holding.at(field);
            if (have >= amount) continue;
            if (field == currency)
                lack = amount - have;
            else
                onlyThis = false;
        }
        // An offer lacking 30 of this currency and nothing else counts as 30; one that also lacks
        // another currency is ignored, since a pack alone would not complete it.
        if (onlyThis && lack > 0) need = std::min(need, lack);
    }
    return need;
}

// A pack that brings a purchase nearer, paid only with what no purchase and no exit will ever
// need: the biggest that does not overshoot what is lacking (else the smallest), once the spare
// currency pays for it. The packs of a balance exchange at one rate, so waiting for the big one
// loses nothing and keeps the timeline readable.
const Offer* surplusPack(const Market& m, const stage::Balance& balance, const StageRules& rules,
                         const platform::PrefStore& store) {
    const Offer* best = nullptr;
    const Offer* smallest = nullptr;
    for (const Offer& o : m.offers) {
        if (!o.pack) continue;
        const stage::Pack* pack = balance.pack(o.handler);
        if (shortfall(m, pack->gets) == kNever) continue;
        if (!smallest || o.cost.front().second < smallest->cost.front().second) smallest = &o;
        // With 50 lacking and packs of 10, 40 and 100, the 40 is taken, provided the larger pack
        // also has the higher price.
        if (pack->amount <= shortfall(m, pack->gets) &&
            (!best || o.cost.front().second > best->cost.front().second))
            best = &o;
    }
    const Offer* pick = best ? best : smallest;
    // An unaffordable pick means waiting for it, not falling back to a smaller pack.
    if (!pick || !pick->affordable) return nullptr;
    const auto& [field, price] = pick->cost.front();
    // With 1000 held and 900 still needed, a pack priced 100 may be bought but one priced 150 may
    // not.
    return m.holding.at(field) - stillNeeded(field, balance, rules, store) >= price ? pick
                                                                                    : nullptr;
}

}  // namespace

const Offer* choose(const Market& m, Strategy strategy, const stage::Balance& balance,
                    const StageRules& rules, const platform::PrefStore& store) {
    // An affordable exit goes before any other purchase, whatever the strategy.
    for (const Offer& o : m.offers)
        if (o.exit && o.affordable) return &o;
    const Offer* pick = strategy == Strategy::Cheapest ? cheapest(m) : soonestPayback(m);
    if (pick) return pick;
    return surplusPack(m, balance, rules, store);
}

}  // namespace autoplay
