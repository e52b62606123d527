/*
 * Sells a stage's items and packs and keeps their labels, props and button marks in step with the
 * store. bind() turns the balance's names into pointers to fields, objects and routines, and the
 * handlers then work on those bound records. A purchase goes through verdict(), pays, and applies
 * the row of the level it leaves. start() rebuilds the scene from the saved levels, while
 * refresh() and markPrices() redraw what has changed. A field with a store key is written together
 * with its entry, so bind() must come first and start() before any purchase.
 */
#include "stage/purchases.h"

#include <algorithm>

#include "core/format.h"
#include "core/saved_fields.h"
#include "i18n/texts.h"

namespace stage {

namespace {

// Every object a balance names, so a scene lacking one fails at bind, not at the purchase.
std::vector<std::string> objectNames(const Balance& balance) {
    // Names used by several items appear here more than once; bind() drops the repeats.
    std::vector<std::string> out;
    auto add = [&](const std::string& n) {
        // An empty name means the item has no such object.
        if (!n.empty()) out.push_back(n);
    };
    auto addAll = [&](const std::vector<std::string>& names) {
        for (const auto& n : names) add(n);
    };
    for (const Item* item : balance.items()) {
        add(item->levelLabel);
        add(item->priceLabel);
        addAll(item->hiddenAtLevelZero);
        addAll(item->maxLabels);
        addAll(item->shownOnceBought);
        for (const Row& row : item->rows) {
            addAll(row.show);
            addAll(row.hide);
        }
    }
    return out;
}

void showAll(const std::vector<engine::Object*>& objects, bool on) {
    for (engine::Object* o : objects) o->setActive(on);
}

void writeMax(const std::vector<engine::Object*>& labels) {
    for (engine::Object* o : labels) o->text = i18n::texts::kMaxed;
}

// The buy buttons' marks, as the renderer's style reads them.
constexpr std::string_view kMax = "max", kOk = "ok", kShort = "short";

void mark(const std::vector<std::string*>& marks, std::string_view state) {
    for (std::string* m : marks)
        if (*m != state) m->assign(state);
}

}  // namespace

void Purchases::bind(const core::Fields& fields, Notices& notices, Hooks hooks, engine::Binder& b,
                     const std::string& component) {
    // These three come first: the refs, notice indexes and routines bound below are looked up
    // through them.
    fields_ = fields;
    notices_ = &notices;
    hooks_ = std::move(hooks);
    objects_.clear();
    for (const std::string& name : objectNames(balance_))
        if (!object(name)) objects_.emplace_back(name, b.object(name));
    // Each record points into the balance, so the items and rows there must stay in place while it
    // is in use.
    bound_.clear();
    for (const Item* item : balance_.items()) bound_.push_back(bindItem(*item, b, component));
    // The levels that keep an item's defaults away, once every item's level is bound.
    for (Bound& bound : bound_)
        for (const std::string& other : bound.item->defaultsUnlessBought)
            bound.unlessBought.push_back(bound_[itemIndex(other)].level.field);
    packs_.clear();
    for (const Pack& p : balance_.packs) {
        BoundPack bp;
        bp.pack = &p;
        bp.pays = floatRef(p.pays);
        bp.gets = floatRef(p.gets);
        // The address of the style entry is kept, so the entry must stay where it is for as long
        // as marks are written.
        for (engine::Object* o : b.buttonsCalling(component + "." + p.handler))
            bp.marks.push_back(&o->style["price"]);
        bp.notEnough = notices_->indexOf(p.notEnough);
        packs_.push_back(std::move(bp));
    }
}

Purchases::Bound Purchases::bindItem(const Item& item, engine::Binder& b,
                                     const std::string& component) {
    // Reads objects_, so it may run only after bind() has filled it. A part the item leaves out
    // stays null or kNone, and the purchase code tests for that.
    Bound bound;
    bound.item = &item;
    bound.every = item.everyFrame;
    bound.level = intRef(item.level);
    // A level without a store key is left out, as there is nothing to read it back from.
    bound.levelFromStore = item.everyFrame == EveryFrame::Store && !bound.level.key.empty();
    if (!item.price.empty()) bound.price = textRef(item.price);
    bound.levelField = bound.level.field;
    bound.priceField = bound.price.field;
    bound.levelLabel = object(item.levelLabel);
    bound.priceLabel = object(item.priceLabel);
    for (engine::Object* o : b.buttonsCalling(component + "." + item.handler))
        bound.marks.push_back(&o->style["price"]);
    for (const std::string& c : item.currency) bound.currency.push_back(floatRef(c));
    // A flat copy of the currency pointers for markedVerdict(); currencies past the array's size
    // are not copied, and that method then falls back to verdict().
    for (size_t i = 0; i < bound.money.size() && i < bound.currency.size(); ++i)
        bound.money[i] = bound.currency[i].field;
    if (const auto& q = item.requirement) {
        bound.requiredLevel = fields_.get<int32_t>(q->level);
        bound.requirementNotice = notices_->indexOf(q->notice);
    }
    bound.notEnough = notices_->indexOf(item.notEnough);
    for (const Row& row : item.rows) bound.rows.push_back(bindRow(row));
    for (const std::string& n : item.next) bound.next.push_back(textRef(n));
    if (const auto& p = item.production) {
        if (!p->flag.empty()) bound.productionFlag = fields_.get<bool>(p->flag);
        bound.productionRoutine = routine(p->routine);
        // Needs both the flag and the balance's wish; refresh() then writes through productionFlag
        // without testing it again.
        bound.flagsEveryFrame = bound.productionFlag && p->everyFrame;
    }
    if (!item.setsFlag.empty()) bound.setsFlag = fields_.get<bool>(item.setsFlag);
    bound.hiddenAtLevelZero = objects(item.hiddenAtLevelZero);
    bound.maxLabels = objects(item.maxLabels);
    bound.shownOnceBought = objects(item.shownOnceBought);
    for (const auto& [field, value] : item.startSets)
        bound.startSets.emplace_back(floatRef(field), value);
    return bound;
}

Purchases::BoundRow Purchases::bindRow(const Row& row) {
    BoundRow r;
    for (const auto& [field, amount] : row.adds) r.adds.emplace_back(floatRef(field), amount);
    for (const auto& [field, seconds] : row.sets) r.sets.emplace_back(intRef(field), seconds);
    r.show = objects(row.show);
    r.hide = objects(row.hide);
    r.notice = notices_->indexOf(row.notice);
    r.failure = notices_->indexOf(row.failure);
    r.routine = routine(row.routine);
    return r;
}

// After bind: each handler goes straight to its bound item or pack.
void Purchases::registerHandlers(engine::HandlerTable& t, const std::string& type) {
    // The handlers hold this object's address and an index, so it must not move or be destroyed
    // while the table can still call them.
    for (size_t i = 0; i < bound_.size(); ++i)
        t.add(type, bound_[i].item->handler, [this, i] { buyBound(bound_[i]); });
    for (size_t i = 0; i < packs_.size(); ++i)
        t.add(type, packs_[i].pack->handler, [this, i] { buyBound(packs_[i]); });
}

// Nothing is bought once the scene is being left: the store may already be wiped.
template <class B>
bool Purchases::buyBound(B& b) {
    // The hook is a pointer, so the state is read at the moment of the tap and not as it was at
    // bind time.
    if (hooks_.leaving && *hooks_.leaving) return false;
    if constexpr (std::is_same_v<B, Bound>)
        return buyItem(b);
    else
        return buyPack(b);
}

Verdict Purchases::verdict(const Bound& b) const {
    // The level is also the index of the next row to buy. With 3 rows, levels 0 to 2 can be bought
    // and level 3 is the top; a negative level counts as the top too, which keeps the row lookup
    // below in range.
    const int32_t level = *b.level.field;
    if (level < 0 || level >= static_cast<int32_t>(b.rows.size())) return Verdict::Top;
    // The required level must lie within min and max, both included. This is tested before the
    // money, so a player lacking both gets the requirement's notice.
    if (const auto& q = b.item->requirement)
        if (!b.requiredLevel || *b.requiredLevel < q->min || *b.requiredLevel > q->max)
            return Verdict::Lacks;
    const Row& row = b.item->rows[static_cast<size_t>(level)];
    // A NaN holding compares false both ways: refuse it rather than buy for free.
    for (size_t i = 0; i < b.currency.size(); ++i)
        if (!(*b.currency[i].field >= row.cost[i])) return Verdict::Short;
    return Verdict::Buy;
}

bool Purchases::buyItem(Bound& b) {
    switch (verdict(b)) {
        case Verdict::Top:  // a completed item does nothing, not even a notice
            return false;
        case Verdict::Lacks:
            refuse(b.requirementNotice);
            return false;
        case Verdict::Short: {
            // Short is returned only for a level that has a row, so this index is valid. The row's
            // own failure notice goes before the item's general one.
            const BoundRow& row = b.rows[static_cast<size_t>(*b.level.field)];
            refuse(row.failure != Notices::kNone ? row.failure : b.notEnough);
            return false;
        }
        case Verdict::Buy:
            break;
    }
    // Kept aside because applyRow() raises the level, while cost and effects both belong to the
    // row being left.
    const int32_t before = *b.level.field;
    const Row& row = b.item->rows[static_cast<size_t>(before)];
    // verdict() has already found every currency sufficient, so a purchase is never paid in part.
    // Holding 120 with a cost of 100 leaves 20, in the field and in the store.
    for (size_t i = 0; i < b.currency.size(); ++i)
        set(b.currency[i], *b.currency[i].field - row.cost[i]);
    applyRow(b, before);
    return true;
}

void Purchases::applyRow(Bound& b, int32_t before) {
    // Buying from level 0 applies rows[0] and saves level 1.
    const Row& row = b.item->rows[static_cast<size_t>(before)];
    const BoundRow& bound = b.rows[static_cast<size_t>(before)];
    const int32_t level = before + 1;
    set(b.level, level);
    if (b.item->writesLevelLabel && b.levelLabel) b.levelLabel->text = std::to_string(level);
    // Adds build on the current value, while sets replace it: adding 5 to 10 gives 15, setting 5
    // gives 5.
    for (const auto& [ref, amount] : bound.adds) set(ref, *ref.field + amount);
    for (const auto& [ref, seconds] : bound.sets) set(ref, seconds);
    if (const auto& p = b.item->production) {
        // The flag goes up before the routine starts: a routine that loops on its flag, as
        // StageController::payout does, would otherwise end at once.
        if (b.productionFlag && (p->everyLevel || before == 0)) *b.productionFlag = true;
        // Only the first level starts the routine, so later levels do not set a second one going
        // beside it.
        if (before == 0 && b.productionRoutine) b.productionRoutine->start();
    }
    if (b.setsFlag) *b.setsFlag = true;
    // A row's price text is the one to show after its purchase, which is why startItem() takes it
    // from row level - 1.
    if (b.price.field) set(b.price, row.price);
    showAll(bound.show, true);
    showAll(bound.hide, false);
    // The row's next texts pair with the bound fields by position, so both lists need the same
    // order and length.
    for (size_t i = 0; i < b.next.size(); ++i) set(b.next[i], row.next[i]);
    writeMax(b.maxLabels);
    if (hooks_.play) hooks_.play(core::Cue::Purchase);
    notices_->start(bound.notice);
    if (bound.routine) bound.routine->start();
}

bool Purchases::buyPack(BoundPack& p) {
    // Written as a negated >= so that a NaN holding is refused. Holding exactly the price is
    // enough and leaves 0.
    if (!(*p.pays.field >= p.pack->price)) {
        refuse(p.notEnough);
        return false;
    }
    set(p.pays, *p.pays.field - p.pack->price);
    set(p.gets, *p.gets.field + p.pack->amount);
    if (hooks_.play) hooks_.play(core::Cue::Purchase);
    return true;
}

void Purchases::refuse(size_t notice) {
    // The sound plays even when there is no notice to show.
    if (hooks_.play) hooks_.play(core::Cue::NotEnough);
    notices_->start(notice);
}

void Purchases::start() {
    // All levels are loaded before any item is started, because startItem() looks at the levels of
    // other items too.
    for (Bound& b : bound_) {
        // A level without a key keeps the value its field already has.
        if (!b.level.key.empty()) *b.level.field = store_.getInt(b.level.key);
        if (b.levelLabel) b.levelLabel->text = std::to_string(*b.level.field);
        if (!b.price.field) continue;
        *b.price.field = store_.getString(b.price.key);
        if (b.priceLabel) b.priceLabel->text = *b.price.field;
    }
    for (Bound& b : bound_) startItem(b);
    // Runs after every startItem(), so where a next field is also some item's price, the default
    // written here is the one that stays.
    for (Bound& b : bound_) {
        if (*b.level.field != 0) continue;
        for (size_t i = 0; i < b.next.size(); ++i) set(b.next[i], b.item->nextDefaults[i]);
    }
}

void Purchases::startItem(Bound& b) {
    const Item& item = *b.item;
    const int32_t level = *b.level.field;
    // Only an exact 0 hides these objects, while the defaults below are also given to a negative
    // level.
    if (level == 0) showAll(b.hiddenAtLevelZero, false);
    if (level < 1) {
        // One bought item of this list is enough to keep the defaults from overwriting what its
        // purchases have saved.
        for (const int32_t* other : b.unlessBought)
            if (*other >= 1) return;
        if (b.price.field) set(b.price, item.defaultPrice);
        for (const auto& [ref, value] : b.startSets) set(ref, value);
        return;
    }
    writeMax(b.maxLabels);
    showAll(b.shownOnceBought, true);
    if (b.productionFlag) *b.productionFlag = true;
    // A bought item's production has to be started anew with each scene start, again with the flag
    // already up.
    if (b.productionRoutine) b.productionRoutine->start();
    // The props of a reached level are those its purchases showed; levels past the top show
    // nothing.
    if (level > static_cast<int32_t>(item.rows.size())) return;
    // Rows are replayed in the order they were bought, so an object shown by row 0 and hidden by
    // row 1 ends up hidden at level 2.
    if (item.propsAtStart)
        for (int32_t row = 0; row < level; ++row) {
            showAll(b.rows[static_cast<size_t>(row)].show, true);
            showAll(b.rows[static_cast<size_t>(row)].hide, false);
        }
    if (!b.price.field) return;
    // The level is at least 1 and at most the number of rows here, so the index is valid: level 2
    // takes the text of rows[1].
    const std::string& reached = item.rows[static_cast<size_t>(level - 1)].price;
    if (item.priceAtStart == PriceAtStart::Rewrite) set(b.price, reached);
    // This mode changes the field alone; the store keeps the text it had.
    if (item.priceAtStart == PriceAtStart::RewriteField) *b.price.field = reached;
}

// The store is read again only after it changed; between changes each field gets what the
// store held at the last read, as a fresh read would give it. The labels are written only when
// what they show changed: nothing else writes them once the scene has started.
void Purchases::refresh() {
    // Asked once, before the loop, so that every item in this pass goes by the same answer.
    const bool reread = watch_.changed(store_);
    for (Bound& b : bound_) {
        const EveryFrame every = b.every;
        if (every == EveryFrame::None) continue;
        if (b.levelFromStore) {
            if (reread) b.storedLevel = store_.getInt(b.level.key);
            *b.levelField = b.storedLevel;
        }
        // Items refreshed for their price alone leave the level label as it is.
        if (every != EveryFrame::Price && b.levelLabel && b.shownLevel != *b.levelField) {
            core::writeNumber(b.levelLabel->text, *b.levelField);
            b.shownLevel = *b.levelField;
        }
        if (b.priceField) {
            // A reread always writes the price label once more, even when the text is the same as
            // before.
            if (reread) {
                b.storedPrice = store_.getString(b.price.key);
                b.priceShown = false;
            }
            // The store wins: a price changed in the field alone is put back here.
            if (*b.priceField != b.storedPrice) {
                *b.priceField = b.storedPrice;
                b.priceShown = false;
            }
            if (b.priceLabel && !b.priceShown) b.priceLabel->text = *b.priceField;
            b.priceShown = true;
        }
        // Raises the flag again on every refresh while the item is owned.
        // StageController::update() returns early once the scene is being left, so flags lowered
        // by a reset are not raised again from here.
        if (b.flagsEveryFrame && *b.levelField > 0) *b.productionFlag = true;
    }
}

// Only this writes the marks: a button is written again only when its verdict changes.
// verdict() for the marks, every frame: the level's row is looked up again only after the level
// or the required level changed.
Verdict Purchases::markedVerdict(Bound& b) const {
    // The gate holds the part of the verdict that depends on the levels, and the costs are copied
    // beside it. Money changes far more often, so it is compared on each call.
    const size_t n = b.currency.size();
    if (n > b.money.size()) return verdict(b);
    Bound::Judged& j = b.judged;
    const int32_t level = *b.levelField;
    // Without a bound required level 0 stands in, and the comparison below then never differs on
    // its account.
    const int32_t required = b.requiredLevel ? *b.requiredLevel : 0;
    if (!j.valid || j.level != level || j.required != required) {
        j = {true, verdict(b), level, required, {}};
        // verdict() reaches Short only after the level and requirement have passed, so the gate is
        // open and the row exists.
        if (j.gate == Verdict::Short) j.gate = Verdict::Buy;  // the money is compared below
        if (j.gate == Verdict::Buy)
            std::copy_n(b.item->rows[static_cast<size_t>(level)].cost.begin(), n, j.cost.begin());
    }
    if (j.gate != Verdict::Buy) return j.gate;
    // A NaN holding compares false both ways: refuse it rather than buy for free.
    for (size_t i = 0; i < n; ++i)
        if (!(*b.money[i] >= j.cost[i])) return Verdict::Short;
    return Verdict::Buy;
}

void Purchases::markPrices() {
    // The front end reads the mark from the button's style (render/style.h).
    for (Bound& b : bound_) {
        if (b.marks.empty()) continue;
        const Verdict v = markedVerdict(b);
        if (b.marked == v) continue;
        b.marked = v;
        // A missing requirement gets the same mark as missing money.
        mark(b.marks, v == Verdict::Top ? kMax : v == Verdict::Buy ? kOk : kShort);
    }
    for (BoundPack& p : packs_) {
        if (p.marks.empty()) continue;
        // False for a NaN holding, so the mark agrees with what buyPack() would do.
        const bool affordable = *p.pays.field >= p.pack->price;
        if (p.marked == affordable) continue;
        p.marked = affordable;
        mark(p.marks, affordable ? kOk : kShort);
    }
}

void Purchases::watchTexts(core::FieldWatch& watch) const {
    // Registers the price fields themselves, so a watch can notice a text that changed without a
    // store write.
    for (const Bound& b : bound_)
        if (b.priceField) watch.add(b.priceField);
}

bool Purchases::anyBought() const {
    // A negative level does not count as bought.
    for (const Bound& b : bound_)
        if (*b.level.field > 0) return true;
    return false;
}

bool Purchases::canBuy(size_t item) const {
    // An index past the end, such as itemIndex() gives for an unknown handler, answers false.
    return item < bound_.size() && verdict(bound_[item]) == Verdict::Buy;
}

size_t Purchases::itemIndex(std::string_view handler) const {
    for (size_t i = 0; i < bound_.size(); ++i)
        if (bound_[i].item->handler == handler) return i;
    // The size serves as "not found", so callers must check it before using it as an index.
    return bound_.size();
}

Purchases::FloatRef Purchases::floatRef(const std::string& field) const {
    // A field without a saved entry gets an empty key, and set() then changes it in memory only.
    const core::SavedField* s = core::savedField(stage_, field);
    return {fields_.get<float>(field), s ? s->key.str() : std::string()};
}

Purchases::IntRef Purchases::intRef(const std::string& field) const {
    const core::SavedField* s = core::savedField(stage_, field);
    return {fields_.get<int32_t>(field), s ? s->key.str() : std::string()};
}

Purchases::TextRef Purchases::textRef(const std::string& field) const {
    const core::SavedField* s = core::savedField(stage_, field);
    return {fields_.get<std::string>(field), s ? s->key.str() : std::string()};
}

void Purchases::set(const FloatRef& r, float value) {
    *r.field = value;
    // Written to the store at once, so a later reread finds this value and not the older one.
    if (!r.key.empty()) store_.setFloat(r.key, value);
}

void Purchases::set(const IntRef& r, int32_t value) {
    *r.field = value;
    if (!r.key.empty()) store_.setInt(r.key, value);
}

void Purchases::set(const TextRef& r, const std::string& value) {
    *r.field = value;
    if (!r.key.empty()) store_.setString(r.key, value);
}

engine::Object* Purchases::object(const std::string& name) const {
    // bind() relies on the null answer to tell which names it still has to look up.
    for (const auto& [n, o] : objects_)
        if (n == name) return o;
    return nullptr;
}

std::vector<engine::Object*> Purchases::objects(const std::vector<std::string>& names) const {
    std::vector<engine::Object*> out;
    // Names that were not bound are left out, so the list holds no null pointers.
    for (const std::string& n : names)
        if (engine::Object* o = object(n)) out.push_back(o);
    return out;
}

const Purchases::Routine* Purchases::routine(const std::string& name) const {
    if (name.empty()) return nullptr;
    // The result points into hooks_.routines, so that list must not change after bind().
    for (const Routine& r : hooks_.routines)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace stage
