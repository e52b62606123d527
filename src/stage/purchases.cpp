#include "stage/purchases.h"

#include <cmath>

#include "core/saved_fields.h"

namespace stage {

namespace {

// Every object a balance names, so a scene lacking one fails at bind, not at the purchase.
std::vector<std::string> objectNames(const Balance& balance) {
    std::vector<std::string> out;
    auto add = [&](const std::string& n) {
        if (!n.empty()) out.push_back(n);
    };
    for (const Item* item : balance.items()) {
        add(item->levelLabel);
        add(item->priceLabel);
        for (const auto& n : item->hiddenAtLevelZero) add(n);
        for (const auto& n : item->maxLabels) add(n);
        for (const auto& n : item->shownOnceBought) add(n);
        for (const Row& row : item->rows) {
            for (const auto& n : row.show) add(n);
            for (const auto& n : row.hide) add(n);
        }
    }
    return out;
}

}  // namespace

void Purchases::bind(Fields fields, StageHooks hooks, engine::Binder& b) {
    fields_ = std::move(fields);
    hooks_ = std::move(hooks);
    objects_.clear();
    for (const std::string& name : objectNames(balance_))
        if (!object(name)) objects_.emplace_back(name, b.object(name));
    bound_.clear();
    for (const Item* item : balance_.items()) bound_.push_back(bindItem(*item));
}

Purchases::Bound Purchases::bindItem(const Item& item) const {
    Bound b;
    b.item = &item;
    b.level = fields_.get<int32_t>(item.level);
    if (const core::SavedField* s = savedField(item.level)) b.levelKey = s->key.str();
    if (!item.price.empty()) {
        b.price = fields_.get<std::string>(item.price);
        if (const core::SavedField* s = savedField(item.price)) b.priceKey = s->key.str();
    }
    b.levelLabel = object(item.levelLabel);
    b.priceLabel = object(item.priceLabel);
    for (const std::string& c : item.currency) b.currency.push_back(fields_.get<float>(c));
    if (item.requirement) b.requiredLevel = fields_.get<int32_t>(item.requirement->level);
    return b;
}

void Purchases::registerHandlers(engine::HandlerTable& t, const std::string& type) {
    for (const Item* item : balance_.items())
        t.add(type, item->handler, [this, h = item->handler] { buy(h); });
    for (const Pack& p : balance_.packs) t.add(type, p.handler, [this, h = p.handler] { buy(h); });
}

bool Purchases::buy(std::string_view handler) {
    if (const Item* item = balance_.item(handler)) return buyItem(*item);
    if (const Pack* pack = balance_.pack(handler)) return buyPack(*pack);
    return false;
}

bool Purchases::buyItem(const Item& item) {
    int32_t* level = fields_.get<int32_t>(item.level);
    // A completed item (or a level without a row) does nothing, not even a notice.
    if (!level || *level < 0 || *level >= static_cast<int32_t>(item.rows.size())) return false;
    const int32_t before = *level;
    const Row& row = item.rows[static_cast<size_t>(before)];
    if (const auto& q = item.requirement) {
        const int32_t* other = fields_.get<int32_t>(q->level);
        if (!other || *other < q->min || *other > q->max) {
            hooks_.notice(q->notice);
            return false;
        }
    }
    for (size_t i = 0; i < item.currency.size(); ++i) {
        const float* have = fields_.get<float>(item.currency[i]);
        // A NaN holding compares false both ways: refuse it rather than buy for free.
        if (!have || !(*have >= row.cost[i])) {
            hooks_.notice(row.failure.empty() ? item.notEnough : row.failure);
            return false;
        }
    }
    for (size_t i = 0; i < item.currency.size(); ++i)
        setFloat(item.currency[i], *fields_.get<float>(item.currency[i]) - row.cost[i]);
    applyRow(item, row, before);
    return true;
}

void Purchases::applyRow(const Item& item, const Row& row, int32_t before) {
    const int32_t level = before + 1;
    setInt(item.level, level);
    if (item.writesLevelLabel)
        if (engine::Object* label = object(item.levelLabel)) label->text = std::to_string(level);
    for (const auto& [field, amount] : row.adds)
        setFloat(field, *fields_.get<float>(field) + amount);
    for (const auto& [field, seconds] : row.sets) setInt(field, seconds);
    if (const auto& p = item.production) {
        if (!p->flag.empty() && (p->everyLevel || before == 0)) *fields_.get<bool>(p->flag) = true;
        if (before == 0 && !p->routine.empty()) hooks_.routine(p->routine);
    }
    if (!item.setsFlag.empty()) *fields_.get<bool>(item.setsFlag) = true;
    if (!item.price.empty()) setString(item.price, row.price);
    applyProps(row);
    for (size_t i = 0; i < item.next.size(); ++i) setString(item.next[i], row.next[i]);
    hooks_.notice(row.notice);
}

void Purchases::applyProps(const Row& row) {
    for (const std::string& name : row.show)
        if (engine::Object* o = object(name)) o->setActive(true);
    for (const std::string& name : row.hide)
        if (engine::Object* o = object(name)) o->setActive(false);
}

bool Purchases::buyPack(const Pack& pack) {
    float* pays = fields_.get<float>(pack.pays);
    float* gets = fields_.get<float>(pack.gets);
    if (!pays || !gets) return false;
    if (!(*pays >= pack.price)) {
        hooks_.notice(pack.notEnough);
        return false;
    }
    setFloat(pack.pays, *pays - pack.price);
    setFloat(pack.gets, *gets + pack.amount);
    if (hooks_.packBought) hooks_.packBought();
    return true;
}

void Purchases::startShop() {
    for (const Item& item : balance_.shop) {
        int32_t level = store_.getInt(savedField(item.level)->key.str());
        *fields_.get<int32_t>(item.level) = level;
        if (engine::Object* label = object(item.levelLabel)) label->text = std::to_string(level);
        std::string* price = item.price.empty() ? nullptr : fields_.get<std::string>(item.price);
        if (price) {
            *price = store_.getString(savedField(item.price)->key.str());
            if (engine::Object* label = object(item.priceLabel)) label->text = *price;
        }
        if (level == 0)
            for (const std::string& name : item.hiddenAtLevelZero)
                if (engine::Object* o = object(name)) o->setActive(false);
        if (level < 1) {
            if (price) writeDefaultPrice(item);
            continue;
        }
        for (const std::string& name : item.maxLabels)
            if (engine::Object* o = object(name)) o->text = "MAX";
        for (const std::string& name : item.shownOnceBought)
            if (engine::Object* o = object(name)) o->setActive(true);
        // The props of a reached level are those its purchases showed; levels past the top
        // show nothing.
        if (level > static_cast<int32_t>(item.rows.size())) continue;
        if (item.propsAtStart)
            for (int32_t row = 0; row < level; ++row) applyProps(item.rows[row]);
        if (!price) continue;
        const std::string& reached = item.rows[level - 1].price;
        if (item.priceAtStart == PriceAtStart::Rewrite) setString(item.price, reached);
        if (item.priceAtStart == PriceAtStart::RewriteField) *price = reached;
    }
}

void Purchases::refreshShop() {
    for (size_t i = balance_.ladders.size(); i < bound_.size(); ++i) {
        const Bound& b = bound_[i];
        *b.level = store_.getInt(b.levelKey);
        if (b.levelLabel) b.levelLabel->text = std::to_string(*b.level);
        if (!b.price) continue;
        *b.price = store_.getString(b.priceKey);
        if (b.priceLabel) b.priceLabel->text = *b.price;
    }
}

bool Purchases::canBuy(const Bound& b, const Row& row) const {
    if (const auto& q = b.item->requirement)
        if (!b.requiredLevel || *b.requiredLevel < q->min || *b.requiredLevel > q->max)
            return false;
    for (size_t i = 0; i < b.currency.size(); ++i)
        if (!b.currency[i] || !(*b.currency[i] >= row.cost[i])) return false;
    return true;
}

void Purchases::markPrices() {
    for (const Bound& b : bound_) {
        engine::Object* button = b.priceLabel ? b.priceLabel->parent : nullptr;
        if (!button) continue;
        const auto& rows = b.item->rows;
        bool top = *b.level < 0 || *b.level >= static_cast<int32_t>(rows.size());
        bool can = !top && canBuy(b, rows[static_cast<size_t>(*b.level)]);
        // The front end reads the mark from the button's style (see render_style.h).
        const char* mark = top ? "max" : can ? "" : "short";
        std::string& current = button->style["price"];
        if (current != mark) current = mark;
    }
}

bool Purchases::anyBought() const {
    for (const Bound& b : bound_)
        if (*b.level > 0) return true;
    return false;
}

void Purchases::writeNextPurchaseDefaults() {
    for (const Item* item : balance_.items()) {
        const int32_t* level = fields_.get<int32_t>(item->level);
        if (!level || *level != 0) continue;
        for (size_t i = 0; i < item->next.size(); ++i)
            setString(item->next[i], item->nextDefaults[i]);
    }
}

void Purchases::writeDefaultPrice(const Item& item) {
    if (!item.price.empty()) setString(item.price, item.defaultPrice);
}

const core::SavedField* Purchases::savedField(const std::string& field) const {
    return core::savedField(stage_, field);
}

void Purchases::setFloat(const std::string& field, float value) {
    *fields_.get<float>(field) = value;
    if (const core::SavedField* s = savedField(field)) store_.setFloat(s->key.str(), value);
}

void Purchases::setInt(const std::string& field, int32_t value) {
    *fields_.get<int32_t>(field) = value;
    if (const core::SavedField* s = savedField(field)) store_.setInt(s->key.str(), value);
}

void Purchases::setString(const std::string& field, const std::string& value) {
    *fields_.get<std::string>(field) = value;
    if (const core::SavedField* s = savedField(field)) store_.setString(s->key.str(), value);
}

engine::Object* Purchases::object(const std::string& name) const {
    for (const auto& [n, o] : objects_)
        if (n == name) return o;
    return nullptr;
}

}  // namespace stage
