#include "stage/balance.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/bounded_read.h"

namespace stage {

using nlohmann::json;

namespace {

// A stage's balance file is some 20 KB.
constexpr size_t kMaxBalanceBytes = 4 << 20;

// Reads one JSON object field by field, noting every problem under the place it was found
// ("farm.json: ladders[0] tavukupgrade, row 3, cost: ...").
class Reader {
public:
    Reader(const json& obj, std::string where, const StageSchema& schema,
           std::vector<std::string>& errors)
        : obj_(obj), where_(std::move(where)), schema_(schema), errors_(errors) {
        if (!obj_.is_object()) fail("", "must be an object");
    }

    void fail(const std::string& key, const std::string& what) {
        errors_.push_back(where_ + (key.empty() ? "" : ", " + key) + ": " + what);
    }
    const std::string& where() const { return where_; }
    bool has(const char* key) const { return obj_.is_object() && obj_.contains(key); }
    const json* get(const char* key, bool required) {
        seen_.insert(key);
        if (!obj_.is_object()) return nullptr;
        auto it = obj_.find(key);
        if (it == obj_.end()) {
            if (required) fail(key, "missing");
            return nullptr;
        }
        return &*it;
    }

    std::string text(const char* key, bool required = true) {
        const json* j = get(key, required);
        if (!j) return "";
        if (!j->is_string()) return fail(key, "must be a text"), "";
        return j->get<std::string>();
    }
    bool flag(const char* key, bool fallback) {
        const json* j = get(key, false);
        if (!j) return fallback;
        if (!j->is_boolean()) return fail(key, "must be true or false"), fallback;
        return j->get<bool>();
    }
    std::optional<int64_t> whole(const char* key, bool required = true) {
        const json* j = get(key, required);
        if (!j) return std::nullopt;
        if (!j->is_number_integer()) return fail(key, "must be a whole number"), std::nullopt;
        return j->get<int64_t>();
    }
    std::vector<std::string> texts(const char* key) {
        const json* j = get(key, false);
        std::vector<std::string> out;
        if (!j) return out;
        if (!j->is_array()) return fail(key, "must be a list of texts"), out;
        for (const json& e : *j) {
            if (!e.is_string()) return fail(key, "must be a list of texts"), out;
            out.push_back(e.get<std::string>());
        }
        return out;
    }

    // A field of the stage with that type; saved when the purchase writes it to the store.
    std::string field(const char* key, FieldType type, bool saved, bool required = true) {
        std::string name = text(key, required);
        if (!name.empty()) checkField(key, name, type, saved);
        return name;
    }
    void checkField(const std::string& key, const std::string& name, FieldType type, bool saved) {
        auto it = schema_.fields.find(name);
        if (it == schema_.fields.end()) return fail(key, "no field '" + name + "' in this stage");
        if (it->second.type != type)
            return fail(key, "field '" + name + "' is " + fieldTypeName(it->second.type) +
                                 ", not " + fieldTypeName(type));
        if (saved && !it->second.saved) fail(key, "field '" + name + "' is not saved");
    }
    std::string notice(const char* key, bool required = true) {
        std::string name = text(key, required);
        if (!name.empty() && !schema_.notices.count(name))
            fail(key, "no notice '" + name + "' in this stage");
        return name;
    }
    std::string object(const char* key, bool required = true) {
        std::string name = text(key, required);
        checkObject(key, name);
        return name;
    }
    void checkObject(const std::string& key, const std::string& name) {
        if (!name.empty() && !schema_.objects.count(name))
            fail(key, "no object '" + name + "' in this stage");
    }
    std::vector<std::string> objects(const char* key) {
        std::vector<std::string> out = texts(key);
        for (const std::string& o : out) checkObject(key, o);
        return out;
    }

    // Every key of the object must have been read: a misspelt one is a mistake, not a comment.
    void noOthers() {
        if (!obj_.is_object()) return;
        for (auto it = obj_.begin(); it != obj_.end(); ++it)
            if (!seen_.count(it.key())) fail(it.key(), "not a known setting here");
    }

    const StageSchema& schema() const { return schema_; }
    std::vector<std::string>& errors() { return errors_; }

private:
    const json& obj_;
    std::string where_;
    const StageSchema& schema_;
    std::vector<std::string>& errors_;
    std::set<std::string> seen_;
};

std::optional<float> amountOf(const json& j) {
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    if (!std::isfinite(v) || v < 0 || v > 3.4e38) return std::nullopt;
    return static_cast<float>(v);
}

std::vector<float> readCost(Reader& r, size_t currencies) {
    const json* j = r.get("cost", true);
    std::vector<float> out;
    if (!j) return out;
    if (j->is_array()) {
        for (const json& e : *j) {
            auto v = amountOf(e);
            if (!v) return r.fail("cost", "must be amounts of 0 or more"), std::vector<float>{};
            out.push_back(*v);
        }
    } else if (auto v = amountOf(*j)) {
        out.push_back(*v);
    } else {
        r.fail("cost", "must be an amount of 0 or more");
        return out;
    }
    if (currencies && out.size() != currencies)
        r.fail("cost", "gives " + std::to_string(out.size()) + " amounts for " +
                           std::to_string(currencies) + " currencies");
    return out;
}

template <class T>
std::vector<std::pair<std::string, T>> readEffects(Reader& r, const char* key, FieldType type) {
    const json* j = r.get(key, false);
    std::vector<std::pair<std::string, T>> out;
    if (!j) return out;
    if (!j->is_object()) return r.fail(key, "must map fields to amounts"), out;
    for (auto it = j->begin(); it != j->end(); ++it) {
        r.checkField(key, it.key(), type, true);
        if constexpr (std::is_same_v<T, float>) {
            auto v = amountOf(*it);
            if (!v) r.fail(key, "'" + it.key() + "' must be an amount of 0 or more");
            out.emplace_back(it.key(), v.value_or(0));
        } else {
            if (!it->is_number_integer() || it->get<int64_t>() < 1 ||
                it->get<int64_t>() > INT32_MAX)
                r.fail(key, "'" + it.key() + "' must be a whole number of seconds, 1 or more");
            out.emplace_back(
                it.key(), it->is_number_integer() ? static_cast<int32_t>(it->get<int64_t>()) : 1);
        }
    }
    return out;
}

Row readRow(const json& j, const std::string& where, const Item& item, const StageSchema& schema,
            std::vector<std::string>& errors) {
    Reader r(j, where, schema, errors);
    Row row;
    row.cost = readCost(r, item.currency.size());
    row.adds = readEffects<float>(r, "adds", FieldType::Float);
    row.sets = readEffects<int32_t>(r, "sets", FieldType::Int);
    row.price = r.text("price", !item.price.empty());
    if (item.price.empty() && r.has("price")) r.fail("price", "the item has no price field");
    row.next = r.texts("next");
    if (row.next.size() != item.next.size())
        r.fail("next", "gives " + std::to_string(row.next.size()) + " texts for the item's " +
                           std::to_string(item.next.size()));
    row.show = r.objects("show");
    row.hide = r.objects("hide");
    row.notice = r.notice("notice");
    row.failure = r.notice("failure", false);
    r.noOthers();
    return row;
}

std::optional<Requirement> readRequirement(Reader& parent) {
    const json* j = parent.get("requires", false);
    if (!j) return std::nullopt;
    Reader r(*j, parent.where() + ", requires", parent.schema(), parent.errors());
    Requirement q;
    q.level = r.field("level", FieldType::Int, false);
    q.min = static_cast<int32_t>(r.whole("min").value_or(0));
    if (auto max = r.whole("max", false)) q.max = static_cast<int32_t>(*max);
    q.notice = r.notice("notice");
    r.noOthers();
    return q;
}

std::optional<Production> readProduction(Reader& parent) {
    const json* j = parent.get("production", false);
    if (!j) return std::nullopt;
    Reader r(*j, parent.where() + ", production", parent.schema(), parent.errors());
    Production p;
    p.flag = r.field("flag", FieldType::Bool, false);
    p.routine = r.text("routine");
    if (!p.routine.empty() && !r.schema().routines.count(p.routine))
        r.fail("routine", "no routine '" + p.routine + "' in this stage");
    p.everyLevel = r.flag("everyLevel", false);
    r.noOthers();
    return p;
}

PriceAtStart readPriceAtStart(Reader& r) {
    std::string s = r.text("priceAtStart", false);
    if (s.empty() || s == "keep") return PriceAtStart::Keep;
    if (s == "rewrite") return PriceAtStart::Rewrite;
    if (s == "rewriteField") return PriceAtStart::RewriteField;
    r.fail("priceAtStart", "must be keep, rewrite or rewriteField");
    return PriceAtStart::Keep;
}

Item readItem(const json& j, const std::string& where, const StageSchema& schema,
              std::vector<std::string>& errors) {
    Reader r(j, where, schema, errors);
    Item item;
    item.handler = r.text("handler");
    Reader named(j, where + (item.handler.empty() ? "" : " " + item.handler), schema, errors);
    Reader& n = named;
    n.get("handler", false);
    item.level = n.field("level", FieldType::Int, true);
    item.levelLabel = n.object("levelLabel", false);
    item.writesLevelLabel = n.flag("writesLevelLabel", false);
    if (item.writesLevelLabel && item.levelLabel.empty())
        n.fail("writesLevelLabel", "needs a levelLabel");
    item.price = n.field("price", FieldType::String, true, false);
    item.priceLabel = n.object("priceLabel", false);
    item.defaultPrice = n.text("defaultPrice", !item.price.empty());
    if (const json* c = n.get("currency", true)) {
        if (c->is_string()) {
            item.currency.push_back(c->get<std::string>());
        } else if (c->is_array()) {
            for (const json& e : *c)
                if (e.is_string()) item.currency.push_back(e.get<std::string>());
        }
        if (item.currency.empty() || (c->is_array() && item.currency.size() != c->size()))
            n.fail("currency", "must be a field or a list of fields");
        for (const std::string& f : item.currency)
            n.checkField("currency", f, FieldType::Float, true);
    }
    item.notEnough = n.notice("notEnough");
    item.requirement = readRequirement(n);
    item.next = n.texts("next");
    for (const std::string& f : item.next) n.checkField("next", f, FieldType::String, true);
    item.nextDefaults = n.texts("nextDefaults");
    if (item.nextDefaults.size() != item.next.size())
        n.fail("nextDefaults", "gives " + std::to_string(item.nextDefaults.size()) + " texts for " +
                                   std::to_string(item.next.size()) + " fields");
    item.production = readProduction(n);
    item.setsFlag = n.field("setsFlag", FieldType::Bool, false, false);
    item.hiddenAtLevelZero = n.objects("hiddenAtLevelZero");
    item.propsAtStart = n.flag("propsAtStart", true);
    item.priceAtStart = readPriceAtStart(n);
    item.maxLabels = n.objects("maxLabels");
    item.shownOnceBought = n.objects("shownOnceBought");
    auto top = n.whole("top");
    if (top && (*top < 1 || *top > 1000)) n.fail("top", "must be from 1 to 1000");
    item.top = static_cast<int32_t>(top.value_or(0));
    const json* rows = n.get("rows", true);
    n.noOthers();
    if (!rows) return item;
    if (!rows->is_array()) {
        n.fail("rows", "must be a list");
        return item;
    }
    if (top && static_cast<int64_t>(rows->size()) != *top)
        n.fail("rows", "has " + std::to_string(rows->size()) + " rows for a top level of " +
                           std::to_string(*top));
    for (size_t i = 0; i < rows->size(); ++i)
        item.rows.push_back(readRow((*rows)[i], named.where() + ", row " + std::to_string(i), item,
                                    schema, errors));
    return item;
}

Pack readPack(const json& j, const std::string& where, const StageSchema& schema,
              std::vector<std::string>& errors) {
    Reader r(j, where, schema, errors);
    Pack p;
    p.handler = r.text("handler");
    p.pays = r.field("pays", FieldType::Float, true);
    if (const json* price = r.get("price", true)) {
        auto v = amountOf(*price);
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

template <class T, class ReadFn>
std::vector<T> readTable(const json& doc, const char* table, const std::string& file,
                         const StageSchema& schema, std::vector<std::string>& errors, ReadFn read) {
    std::vector<T> out;
    auto it = doc.find(table);
    if (it == doc.end()) return out;
    if (!it->is_array()) {
        errors.push_back(file + ": " + table + " must be a list");
        return out;
    }
    for (size_t i = 0; i < it->size(); ++i)
        out.push_back(
            read((*it)[i], file + ": " + table + "[" + std::to_string(i) + "]", schema, errors));
    return out;
}

void checkHandlersUnique(const Balance& b, std::vector<std::string>& errors) {
    std::set<std::string> seen;
    auto check = [&](const std::string& h) {
        if (!h.empty() && !seen.insert(h).second)
            errors.push_back(b.file + ": the handler '" + h + "' is named twice");
    };
    for (const Item* i : b.items()) check(i->handler);
    for (const Pack& p : b.packs) check(p.handler);
}

}  // namespace

const Item* Balance::item(std::string_view handler) const {
    for (const Item* i : items())
        if (i->handler == handler) return i;
    return nullptr;
}

const Pack* Balance::pack(std::string_view handler) const {
    for (const Pack& p : packs)
        if (p.handler == handler) return &p;
    return nullptr;
}

std::vector<const Item*> Balance::items() const {
    std::vector<const Item*> out;
    for (const Item& i : ladders) out.push_back(&i);
    for (const Item& i : shop) out.push_back(&i);
    return out;
}

BalanceLoad parseBalance(const std::string& name, const std::string& text,
                         const StageSchema& schema) {
    BalanceLoad out;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        out.errors.push_back(name + ": not a JSON object");
        return out;
    }
    Balance b;
    b.file = name;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "ladders" && it.key() != "shop" && it.key() != "packs")
            out.errors.push_back(name + ": '" + it.key() +
                                 "' is not a table (ladders, shop, packs)");
    b.ladders = readTable<Item>(doc, "ladders", name, schema, out.errors, readItem);
    b.shop = readTable<Item>(doc, "shop", name, schema, out.errors, readItem);
    b.packs = readTable<Pack>(doc, "packs", name, schema, out.errors, readPack);
    checkHandlersUnique(b, out.errors);
    if (out.errors.empty()) out.balance = std::move(b);
    return out;
}

BalanceLoad loadBalance(const std::string& path, const StageSchema& schema) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    platform::FileRead file = platform::readBounded(path, kMaxBalanceBytes);
    if (!file.ok()) return {std::nullopt, {"cannot read the balance file: " + file.error}};
    return parseBalance(name, file.text, schema);
}

}  // namespace stage
