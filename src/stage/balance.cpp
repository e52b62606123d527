/*
 * Turns a stage's JSON balance file into a Balance, checking names in it against the stage's
 * schema and against each other. Each read function wraps its JSON object in a Reader, and
 * problems go into one shared list instead of stopping the work, so a single load can report many
 * mistakes. Order matters: notices are read first, then the stage, whose currencies add routine
 * names, and then the ladders, shop and packs that refer to both. Checks that need the finished
 * tables run last, and a Balance is handed out only when the list of errors is empty.
 */
#include "stage/balance.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/json_reader.h"

namespace stage {

using nlohmann::json;

namespace {

// What a file's rows may name beyond the stage's fields and objects: the notices of its own
// table and the routines of the stage (its payouts and the ones its code offers).
struct Names {
    // Held by reference, so the schema must outlive the parse.
    const StageSchema& schema;
    // Filled from the notices table before any other table is read; a notice looked up earlier
    // would be reported as unknown.
    std::set<std::string, std::less<>> notices;
    // Starts as a copy of the schema's routines and gains those of the currencies in readStage.
    std::set<std::string, std::less<>> routines;
};

// A reader that also checks the names it reads against the stage.
class Reader : public core::JsonReader {
public:
    // where is the prefix that places a problem in the file. The names and the error list are kept
    // by reference and shared by all readers of one parse.
    Reader(const json& obj, std::string where, const Names& names, std::vector<std::string>& errors)
        : JsonReader(obj, std::move(where), errors), names_(names) {}
    // A reader of the object under `key`, or nothing when it is missing.
    std::optional<Reader> sub(const char* key, bool required = false) {
        // The nested reader adds its key to the prefix and reports into the same list, so a
        // problem inside "requires" names both the item and that key.
        const json* j = get(key, required);
        if (!j) return std::nullopt;
        return Reader(*j, where() + ", " + key, names_, errors());
    }

    // A field of the stage with that type; saved when the purchase writes it to the store.
    std::string field(const char* key, FieldType type, bool saved, bool required = true) {
        // An empty name is not looked up, so that a key without a name does not also bring a
        // complaint about an unknown field.
        std::string name = text(key, required);
        if (!name.empty()) checkField(key, name, type, saved);
        return name;
    }
    // Reports at most one problem for a name, in the order unknown, wrong type, not saved. With
    // saved false, both saved and unsaved fields pass.
    void checkField(const std::string& key, const std::string& name, FieldType type, bool saved) {
        const auto& fields = names_.schema.fields;
        auto it = fields.find(name);
        if (it == fields.end()) return fail(key, "no field '" + name + "' in this stage");
        if (it->second.type != type)
            return fail(key, "field '" + name + "' is " + core::fieldTypeName(it->second.type) +
                                 ", not " + core::fieldTypeName(type));
        if (saved && !it->second.saved) fail(key, "field '" + name + "' is not saved");
    }
    // The name is returned even when it is unknown; the recorded error is what keeps the Balance
    // from being handed out.
    std::string notice(const char* key, bool required = true) {
        std::string name = text(key, required);
        if (!name.empty() && !names_.notices.count(name))
            fail(key, "no notice '" + name + "' in this stage");
        return name;
    }
    // Finds a currency's routine only once readStage has added it, which is why the stage is read
    // before the items.
    std::string routine(const char* key, bool required = true) {
        std::string name = text(key, required);
        if (!name.empty() && !names_.routines.count(name))
            fail(key, "no routine '" + name + "' in this stage");
        return name;
    }
    std::string object(const char* key, bool required = true) {
        std::string name = text(key, required);
        checkObject(key, name);
        return name;
    }
    // Takes the key apart from the name so that lists and map keys, as in objects() and the
    // sliders, can use the same check.
    void checkObject(const std::string& key, const std::string& name) {
        if (!name.empty() && !names_.schema.objects.count(name))
            fail(key, "no object '" + name + "' in this stage");
    }
    std::vector<std::string> objects(const char* key) {
        std::vector<std::string> out = texts(key);
        for (const std::string& o : out) checkObject(key, o);
        return out;
    }
    // A cover that is absent gives a default Cover. A cover without seconds gets 0, and both ends
    // of the range, 0 and 60, are allowed.
    Cover cover(const char* key) {
        Cover c;
        if (auto r = sub(key)) {
            c.object = r->object("object");
            auto s = r->number("seconds");
            if (s && (*s < 0 || *s > 60)) r->fail("seconds", "must be from 0 to 60");
            c.seconds = s.value_or(0);
            r->noOthers();
        }
        return c;
    }

    const Names& names() const { return names_; }

private:
    const Names& names_;
};

// Nothing for a value that is not a number, is negative or is too large. The bound lies just under
// the largest float, about 3.4028e38, so the cast cannot overflow to infinity. Zero passes, and a
// caller that needs more must check for it.
std::optional<float> amountOf(const json& j) {
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    if (!std::isfinite(v) || v < 0 || v > 3.4e38) return std::nullopt;
    return static_cast<float>(v);
}

// Accepts one number or a list with an amount for each currency. A single number for an item with
// two currencies is reported as 1 amounts for 2 currencies.
std::vector<float> readCost(Reader& r, size_t currencies) {
    const json* j = r.get("cost", true);
    std::vector<float> out;
    if (!j) return out;
    if (j->is_array()) {
        for (const json& e : *j) {
            auto v = amountOf(e);
            // One bad entry drops the whole list, since the amounts are matched to currencies by
            // position.
            if (!v) return r.fail("cost", "must be amounts of 0 or more"), std::vector<float>{};
            out.push_back(*v);
        }
    } else if (auto v = amountOf(*j)) {
        out.push_back(*v);
    } else {
        r.fail("cost", "must be an amount of 0 or more");
        return out;
    }
    // No currencies means that readCurrency has already reported the item, so the count is not
    // held against it a second time.
    if (currencies && out.size() != currencies)
        r.fail("cost", "gives " + std::to_string(out.size()) + " amounts for " +
                           std::to_string(currencies) + " currencies");
    return out;
}

template <class T>
std::vector<std::pair<std::string, T>> readEffects(Reader& r, const char* key, FieldType type) {
    // T picks the rule: float takes amounts of 0 or more, int32_t whole seconds from 1 up. A key
    // that is absent gives an empty list without an error.
    const json* j = r.get(key, false);
    std::vector<std::pair<std::string, T>> out;
    if (!j) return out;
    if (!j->is_object()) return r.fail(key, "must map fields to amounts"), out;
    for (auto it = j->begin(); it != j->end(); ++it) {
        // These are fields a purchase or the start of the stage writes, so an unsaved field is
        // refused.
        r.checkField(key, it.key(), type, true);
        if constexpr (std::is_same_v<T, float>) {
            auto v = amountOf(*it);
            if (!v) r.fail(key, "'" + it.key() + "' must be an amount of 0 or more");
            // A bad amount is stored as 0 after its report, so that the remaining entries are
            // still checked.
            out.emplace_back(it.key(), v.value_or(0));
        } else {
            // The type test has to come first, because get<int64_t> throws on a string. A number
            // written with a fraction, 2.5 or even 2.0, is no integer to the JSON library and is
            // refused.
            if (!it->is_number_integer() || it->get<int64_t>() < 1 ||
                it->get<int64_t>() > INT32_MAX)
                r.fail(key, "'" + it.key() + "' must be a whole number of seconds, 1 or more");
            // The type is tested again because fail() does not leave the loop. A value that is no
            // integer gets 1 in its place.
            out.emplace_back(
                it.key(), it->is_number_integer() ? static_cast<int32_t>(it->get<int64_t>()) : 1);
        }
    }
    return out;
}

// Needs the item's currency, price and next already read: they decide how many costs and texts the
// row must give, and whether it must have a price.
Row readRow(const json& j, const std::string& where, const Item& item, const Names& names,
            std::vector<std::string>& errors) {
    Reader r(j, where, names, errors);
    Row row;
    row.cost = readCost(r, item.currency.size());
    row.adds = readEffects<float>(r, "adds", FieldType::Float);
    row.sets = readEffects<int32_t>(r, "sets", FieldType::Int);
    // Required exactly when the item names a price field to show it in; the next line refuses it
    // otherwise.
    row.price = r.text("price", !item.price.empty());
    if (item.price.empty() && r.has("price")) r.fail("price", "the item has no price field");
    row.next = r.texts("next");
    // The texts pair up by position with the item's next fields, so a row must give one for each
    // of them.
    if (row.next.size() != item.next.size())
        r.fail("next", "gives " + std::to_string(row.next.size()) + " texts for the item's " +
                           std::to_string(item.next.size()));
    row.show = r.objects("show");
    row.hide = r.objects("hide");
    // Read before the notice, because a row with a routine may leave its notice out.
    row.routine = r.routine("routine", false);
    // A row that starts a routine answers with it; every other row with a notice.
    row.notice = r.notice("notice", row.routine.empty());
    row.failure = r.notice("failure", false);
    r.noOthers();
    return row;
}

// Nothing when the item has no "requires", which is not an error.
std::optional<Requirement> readRequirement(Reader& parent) {
    auto r = parent.sub("requires");
    if (!r) return std::nullopt;
    Requirement q;
    q.level = r->field("level", FieldType::Int, false);
    q.min = static_cast<int32_t>(r->whole("min").value_or(0));
    // max is optional, and without it the Requirement keeps its own default.
    if (auto max = r->whole("max", false)) q.max = static_cast<int32_t>(*max);
    q.notice = r->notice("notice");
    r->noOthers();
    return q;
}

// Optional as a whole, but once present it must name a routine. The flag may be left out unless
// everyFrame is set.
std::optional<Production> readProduction(Reader& parent) {
    auto r = parent.sub("production");
    if (!r) return std::nullopt;
    Production p;
    p.flag = r->field("flag", FieldType::Bool, false, false);
    p.routine = r->routine("routine");
    p.everyLevel = r->flag("everyLevel", false);
    p.everyFrame = r->flag("everyFrame", false);
    if (p.everyFrame && p.flag.empty()) r->fail("everyFrame", "needs a flag");
    r->noOthers();
    return p;
}

// Absent and "keep" mean the same. An unknown word is reported and read as Keep so that the rest
// of the item can still be checked.
PriceAtStart readPriceAtStart(Reader& r) {
    std::string s = r.text("priceAtStart", false);
    if (s.empty() || s == "keep") return PriceAtStart::Keep;
    if (s == "rewrite") return PriceAtStart::Rewrite;
    if (s == "rewriteField") return PriceAtStart::RewriteField;
    r.fail("priceAtStart", "must be keep, rewrite or rewriteField");
    return PriceAtStart::Keep;
}

// Follows the same pattern as priceAtStart, with Store as the answer for an absent or unknown
// word.
EveryFrame readEveryFrame(Reader& r) {
    std::string s = r.text("everyFrame", false);
    if (s.empty() || s == "store") return EveryFrame::Store;
    if (s == "label") return EveryFrame::Label;
    if (s == "price") return EveryFrame::Price;
    if (s == "none") return EveryFrame::None;
    r.fail("everyFrame", "must be store, label, price or none");
    return EveryFrame::Store;
}

// Accepts one field name or a list of them. The order counts, because the amounts of a row's cost
// follow it.
std::vector<std::string> readCurrency(Reader& n) {
    std::vector<std::string> out;
    const json* c = n.get("currency", true);
    if (!c) return out;
    if (c->is_string()) {
        out.push_back(c->get<std::string>());
    } else if (c->is_array()) {
        for (const json& e : *c)
            if (e.is_string()) out.push_back(e.get<std::string>());
    }
    // Entries that are not strings were skipped above, and the sizes give them away: a list of one
    // name and one number yields 1 name for 2 entries. An empty list is refused as well.
    if (out.empty() || (c->is_array() && out.size() != c->size()))
        n.fail("currency", "must be a field or a list of fields");
    for (const std::string& f : out) n.checkField("currency", f, FieldType::Float, true);
    return out;
}

// Called last by readItem, since each row is checked against the finished item. Rows are numbered
// from 0 in messages.
void readRows(Reader& n, Item& item, std::vector<std::string>& errors) {
    const json* rows = n.get("rows", true);
    if (!rows) return;
    if (!rows->is_array()) return n.fail("rows", "must be a list");
    // A top of 0 means that readItem found none, which is already reported, so the count is
    // compared only when there is a top: with a top of 10 there must be 10 rows.
    if (item.top && static_cast<int32_t>(rows->size()) != item.top)
        n.fail("rows", "has " + std::to_string(rows->size()) + " rows for a top level of " +
                           std::to_string(item.top));
    for (size_t i = 0; i < rows->size(); ++i)
        item.rows.push_back(
            readRow((*rows)[i], n.where() + ", row " + std::to_string(i), item, n.names(), errors));
}

// Reads the parts that the rows depend on, then the rows. The item is returned even when it has
// errors, so the later checks can still look at it.
Item readItem(const json& j, const std::string& where, const Names& names,
              std::vector<std::string>& errors) {
    Item item;
    // A short-lived reader fetches the handler, since the prefix of the real reader is built from
    // it. A handler that is absent is reported here.
    item.handler = Reader(j, where, names, errors).text("handler");
    // The problems below name the item by its handler too.
    Reader n(j, where + (item.handler.empty() ? "" : " " + item.handler), names, errors);
    // Asks for the key again so that noOthers() on this reader knows it; not required, so its
    // absence is not reported twice.
    n.get("handler", false);
    item.level = n.field("level", FieldType::Int, true);
    item.levelLabel = n.object("levelLabel", false);
    item.writesLevelLabel = n.flag("writesLevelLabel", false);
    if (item.writesLevelLabel && item.levelLabel.empty())
        n.fail("writesLevelLabel", "needs a levelLabel");
    item.price = n.field("price", FieldType::String, true, false);
    item.priceLabel = n.object("priceLabel", false);
    // Required only for an item that has a price field to fill.
    item.defaultPrice = n.text("defaultPrice", !item.price.empty());
    item.currency = readCurrency(n);
    item.notEnough = n.notice("notEnough");
    item.requirement = readRequirement(n);
    item.next = n.texts("next");
    // A purchase writes these texts to the store, so the fields must be saved strings.
    for (const std::string& f : item.next) n.checkField("next", f, FieldType::String, true);
    item.nextDefaults = n.texts("nextDefaults");
    // The defaults belong to the next fields by position, so the two lists must have the same
    // length.
    if (item.nextDefaults.size() != item.next.size())
        n.fail("nextDefaults", "gives " + std::to_string(item.nextDefaults.size()) + " texts for " +
                                   std::to_string(item.next.size()) + " fields");
    item.production = readProduction(n);
    item.setsFlag = n.field("setsFlag", FieldType::Bool, false, false);
    item.hiddenAtLevelZero = n.objects("hiddenAtLevelZero");
    item.propsAtStart = n.flag("propsAtStart", true);
    item.priceAtStart = readPriceAtStart(n);
    item.everyFrame = readEveryFrame(n);
    item.startSets = readEffects<float>(n, "startSets", FieldType::Float);
    // These name other items, some of which may come later in the file, so they are read as plain
    // texts and looked up in checkItemNames.
    item.defaultsUnlessBought = n.texts("defaultsUnlessBought");
    item.maxLabels = n.objects("maxLabels");
    item.shownOnceBought = n.objects("shownOnceBought");
    auto top = n.whole("top");
    if (top && (*top < 1 || *top > 1000)) n.fail("top", "must be from 1 to 1000");
    // 0 stands for an absent top and tells readRows to skip its count.
    item.top = static_cast<int32_t>(top.value_or(0));
    readRows(n, item, errors);
    n.noOthers();
    return item;
}

// An exchange of one saved field for another: price is taken from pays and amount goes to gets.
Pack readPack(const json& j, const std::string& where, const Names& names,
              std::vector<std::string>& errors) {
    Reader r(j, where, names, errors);
    Pack p;
    p.handler = r.text("handler");
    p.pays = r.field("pays", FieldType::Float, true);
    if (const json* price = r.get("price", true)) {
        auto v = amountOf(*price);
        // Stricter than the amount below, which may be 0: a pack that costs nothing is refused.
        if (!v || *v <= 0) r.fail("price", "must be an amount above 0");
        p.price = v.value_or(0);
    }
    p.gets = r.field("gets", FieldType::Float, true);
    if (const json* amount = r.get("amount", true)) {
        auto v = amountOf(*amount);
        if (!v) r.fail("amount", "must be an amount of 0 or more");
        p.amount = v.value_or(0);
    }
    p.notEnough = r.notice("notEnough");
    r.noOthers();
    return p;
}

// Runs while the set of known notices is still empty, so it must not look one up. parseBalance
// collects the names afterwards and reports those used twice.
NoticeRow readNotice(const json& j, const std::string& where, const Names& names,
                     std::vector<std::string>& errors) {
    Reader r(j, where, names, errors);
    NoticeRow n;
    n.name = r.text("name");
    n.hides = r.objects("hides");
    n.shows = r.objects("shows");
    if (n.shows.empty()) r.fail("shows", "must name what the notice shows");
    r.noOthers();
    return n;
}

template <class T, class ReadFn>
std::vector<T> readTable(const json& doc, const char* table, const std::string& prefix,
                         const Names& names, std::vector<std::string>& errors, ReadFn read) {
    // Reads the table straight from the JSON, without a Reader. An absent table gives an empty
    // list and no error, so a caller that requires one has to ask for the key itself, as readStage
    // does. Each element is kept even with errors, and messages number it from 0, as in
    // "ladders[0]".
    std::vector<T> out;
    if (!doc.is_object()) return out;
    auto it = doc.find(table);
    if (it == doc.end()) return out;
    if (!it->is_array()) {
        errors.push_back(prefix + table + " must be a list");
        return out;
    }
    for (size_t i = 0; i < it->size(); ++i)
        out.push_back(
            read((*it)[i], prefix + table + "[" + std::to_string(i) + "]", names, errors));
    return out;
}

// Describes one of the stage's two currencies. The amount owned, the amount per cycle and the
// cycle itself must be saved fields.
Currency readStageCurrency(const json& j, const std::string& where, const Names& names,
                           std::vector<std::string>& errors) {
    Reader r(j, where, names, errors);
    Currency c;
    c.owned = r.field("owned", FieldType::Float, true);
    c.label = r.object("label");
    c.perCycle = r.field("perCycle", FieldType::Float, true);
    c.perCycleLabel = r.object("perCycleLabel");
    c.cycle = r.field("cycle", FieldType::Int, true);
    c.cycleLabel = r.object("cycleLabel");
    c.flag = r.field("flag", FieldType::Bool, false);
    // Read as plain text because the name is introduced here rather than looked up; readStage adds
    // it to the known routines.
    c.routine = r.text("routine");
    c.spawnPoints = r.object("spawnPoints");
    c.templates = r.object("templates");
    c.doubledByReward = r.flag("doubledByReward", false);
    c.cycleEveryFrame = r.flag("cycleEveryFrame", true);
    r.noOthers();
    return c;
}

// Passes itself to readTable for the sub-panels, so panels can nest to any depth, and the prefix
// grows with each level.
Panel readPanel(const json& j, const std::string& where, const Names& names,
                std::vector<std::string>& errors) {
    Reader r(j, where, names, errors);
    Panel p;
    p.panel = r.object("panel");
    p.open = r.text("open", false);
    p.close = r.text("close");
    p.subPanels = readTable<Panel>(j, "subPanels", where + ", ", names, errors, readPanel);
    // readTable went past this reader, so the key is asked for here to let noOthers() accept it.
    r.get("subPanels", false);
    r.noOthers();
    return p;
}

// The flag may be an unsaved field. The handler is taken as written, with no lookup.
Toggle readToggle(const json& j, const std::string& where, const Names& names,
                  std::vector<std::string>& errors) {
    Reader r(j, where, names, errors);
    Toggle t;
    t.panel = r.object("panel");
    t.handler = r.text("handler");
    t.flag = r.field("flag", FieldType::Bool, false);
    t.log = r.text("log", false);
    r.noOthers();
    return t;
}

// The stage's own description; its routines are known before the tables are read.
StageInfo readStage(const json& doc, const std::string& file, Names& names,
                    std::vector<std::string>& errors) {
    StageInfo s;
    // Tested with contains() first, since operator[] on a const json must not be given a key that
    // is absent.
    const json* j = doc.contains("stage") ? &doc["stage"] : nullptr;
    if (!j) {
        errors.push_back(file + ": stage: missing");
        return s;
    }
    Reader r(*j, file + ": stage", names, errors);
    const std::string inStage = file + ": stage, ";
    s.currencies = readTable<Currency>(*j, "currencies", inStage, names, errors, readStageCurrency);
    // readTable is silent about an absent table, so this call reports it.
    r.get("currencies", true);
    if (s.currencies.size() != 2) r.fail("currencies", "must name the stage's two currencies");
    // Has to happen before the ladders and the shop are read, as their rows and productions may
    // name these routines.
    for (const Currency& c : s.currencies) names.routines.insert(c.routine);
    if (auto tap = r.sub("tap", true)) {
        s.perTap = tap->field("perTap", FieldType::Float, true);
        s.perTapLabel = tap->object("label");
        tap->noOthers();
    }
    s.firstPurchase = r.text("firstPurchase");
    if (const json* sliders = r.get("sliders", true)) {
        if (!sliders->is_object()) r.fail("sliders", "must map sliders to level fields");
        // fail() does not return from here, so the loop tests the type again: asking for key() on
        // the elements of a list would throw. The sliders come out sorted by name, the order in
        // which the JSON library keeps an object's keys.
        for (auto it = sliders->begin(); sliders->is_object() && it != sliders->end(); ++it) {
            r.checkObject("sliders", it.key());
            if (!it->is_string()) {
                r.fail("sliders", "'" + it.key() + "' must name a level field");
                continue;
            }
            // The level field need not be saved.
            r.checkField("sliders", it->get<std::string>(), FieldType::Int, false);
            s.sliders.emplace_back(it.key(), it->get<std::string>());
        }
    }
    s.panels = readTable<Panel>(*j, "panels", inStage, names, errors, readPanel);
    r.get("panels", true);
    s.toggles = readTable<Toggle>(*j, "toggles", inStage, names, errors, readToggle);
    r.get("toggles", false);
    if (auto reset = r.sub("reset", true)) {
        s.resetPanel = reset->object("panel");
        s.resetConfirm = reset->text("confirm");
        s.resetCover = reset->cover("cover");
        reset->noOthers();
    }
    s.leaveCover = r.cover("leaveCover");
    s.tutorialHighlights = r.objects("tutorialHighlights");
    // Without the key the StageInfo keeps its own default.
    if (auto moon = r.whole("leavesWhenMoonIs", false))
        s.leavesWhenMoonIs = static_cast<int32_t>(*moon);
    s.asksNetworkTime = r.flag("asksNetworkTime", false);
    s.setsUpCloud = r.flag("setsUpCloud", false);
    s.repairsMultiplierAtStart = r.flag("repairsMultiplierAtStart", false);
    s.appliesRecoveredSave = r.flag("appliesRecoveredSave", false);
    s.panelsCloseTutorial = r.flag("panelsCloseTutorial", false);
    s.subPanelsCloseCloudMenu = r.flag("subPanelsCloseCloudMenu", false);
    r.noOthers();
    return s;
}

// Items and packs share one set, so a pack cannot reuse an item's handler. Lookups by handler
// return the first match, and a second one would never be found. Empty handlers are passed over,
// so two of them do not count as a repeat.
void checkHandlersUnique(const Balance& b, std::vector<std::string>& errors) {
    std::set<std::string> seen;
    auto check = [&](const std::string& h) {
        if (!h.empty() && !seen.insert(h).second)
            errors.push_back(b.file + ": the handler '" + h + "' is named twice");
    };
    for (const Item* i : b.items()) check(i->handler);
    for (const Pack& p : b.packs) check(p.handler);
}

// Names that point at another part of the file, known once every table is read.
void checkItemNames(const Balance& b, std::vector<std::string>& errors) {
    // Looks one level down only: the reset panel must sit directly under a main panel, not deeper.
    bool resetIsASubPanel = false;
    for (const Panel& p : b.stage.panels)
        for (const Panel& sub : p.subPanels) resetIsASubPanel |= sub.panel == b.stage.resetPanel;
    if (!b.stage.resetPanel.empty() && !resetIsASubPanel)
        errors.push_back(b.file + ": stage, reset, panel: '" + b.stage.resetPanel +
                         "' is no main panel's sub-panel");
    // The item may stand in the ladders or in the shop.
    if (!b.stage.firstPurchase.empty() && !b.item(b.stage.firstPurchase))
        errors.push_back(b.file + ": stage, firstPurchase: no item '" + b.stage.firstPurchase +
                         "'");
    for (const Item* i : b.items())
        for (const std::string& other : i->defaultsUnlessBought)
            if (!b.item(other))
                errors.push_back(b.file + ": " + i->handler + ", defaultsUnlessBought: no item '" +
                                 other + "'");
}

}  // namespace

// Returns nullptr when no item has that handler. The pointer leads into this Balance's tables and
// is good only as long as they are.
const Item* Balance::item(std::string_view handler) const {
    for (const Item* i : items())
        if (i->handler == handler) return i;
    return nullptr;
}

// Searches the packs only; an item's handler gives nullptr here.
const Pack* Balance::pack(std::string_view handler) const {
    for (const Pack& p : packs)
        if (p.handler == handler) return &p;
    return nullptr;
}

// Returns either a Balance or the list of what is wrong, with name as the prefix of the messages.
// Without the ladders, shop, packs or notices the table is simply empty, while the stage is
// required.
BalanceLoad parseBalance(const std::string& name, const std::string& text,
                         const StageSchema& schema) {
    BalanceLoad out;
    // With exceptions switched off, malformed text gives a discarded value, which the next test
    // catches together with a list or a bare number at the top.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        out.errors.push_back(name + ": not a JSON object");
        return out;
    }
    Balance b;
    b.file = name;
    // A misspelt table name would otherwise pass for an absent table and leave it empty without a
    // word.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "ladders" && it.key() != "shop" && it.key() != "packs" &&
            it.key() != "notices" && it.key() != "stage")
            out.errors.push_back(name + ": '" + it.key() +
                                 "' is not a table (ladders, shop, packs, notices, stage)");
    Names names{schema, {}, schema.routines};
    const std::string top = name + ": ";
    b.notices = readTable<NoticeRow>(doc, "notices", top, names, out.errors, readNotice);
    // Collects the names for the lookups of all the tables below; insert() gives false for a name
    // already there.
    for (const NoticeRow& n : b.notices)
        if (!n.name.empty() && !names.notices.insert(n.name).second)
            out.errors.push_back(name + ": the notice '" + n.name + "' is named twice");
    b.stage = readStage(doc, name, names, out.errors);
    b.ladders = readTable<Item>(doc, "ladders", top, names, out.errors, readItem);
    b.shop = readTable<Item>(doc, "shop", top, names, out.errors, readItem);
    b.packs = readTable<Pack>(doc, "packs", top, names, out.errors, readPack);
    // Pointers into the two tables, taken once both are complete, because a vector that grows
    // moves its elements. Moving the Balance out below hands over the vectors' storage, so the
    // pointers hold; a plain copy of them would still point into the old tables.
    for (const Item& i : b.ladders) b.items_.push_back(&i);
    for (const Item& i : b.shop) b.items_.push_back(&i);
    checkHandlersUnique(b, out.errors);
    checkItemNames(b, out.errors);
    // One error anywhere withholds the whole Balance, so the placeholder values stored after a
    // failed check do not reach a caller.
    if (out.errors.empty()) out.balance = std::move(b);
    return out;
}

// A file that cannot be read gives that single error and is not parsed. Messages from the parse
// start with the name that readDataFile gives, not with the path passed in.
BalanceLoad loadBalance(const std::string& path, const StageSchema& schema) {
    core::DataFile f = core::readDataFile(path, "balance file");
    if (!f.error.empty()) return {std::nullopt, {f.error}};
    return parseBalance(f.name, f.text, schema);
}

}  // namespace stage
