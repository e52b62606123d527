#pragma once
// A stage controller's fields by name. The balance rows, the saved-field rows and the saving
// units all reach the controller's state through these names, so one purchase routine and one
// save routine serve both stages.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

enum class FieldType { Float, Int, String, Bool };
// As a problem report names it ("an amount").
constexpr const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Float:
            return "an amount";
        case FieldType::Int:
            return "a whole number";
        case FieldType::String:
            return "a text";
        case FieldType::Bool:
            return "a flag";
    }
    return "?";
}

using FieldRef = std::variant<float*, int32_t*, std::string*, bool*>;

class Fields {
public:
    struct Entry {
        std::string_view name;
        FieldRef ref;
    };
    Fields() = default;
    explicit Fields(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    const FieldRef* find(std::string_view name) const {
        for (const Entry& e : entries_)
            if (e.name == name) return &e.ref;
        return nullptr;
    }
    // The field of that name and type; nullptr when there is none.
    template <class T>
    T* get(std::string_view name) const {
        const FieldRef* f = find(name);
        if (!f) return nullptr;
        T* const* p = std::get_if<T*>(f);
        return p ? *p : nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    void add(std::string_view name, FieldRef ref) { entries_.push_back({name, ref}); }

private:
    std::vector<Entry> entries_;
};

// The names and types of a controller's fields, known without an instance (for checking a balance
// file before any scene starts), and bound to an instance when the controller is made.
template <class C>
class FieldList {
public:
    using Member = std::variant<float C::*, int32_t C::*, std::string C::*, bool C::*>;
    struct Entry {
        std::string_view name;
        Member member;
    };
    FieldList(std::initializer_list<Entry> entries) : entries_(entries) {}

    Fields bind(C& c) const {
        Fields out;
        for (const Entry& e : entries_)
            std::visit([&](auto m) { out.add(e.name, &(c.*m)); }, e.member);
        return out;
    }
    std::vector<std::pair<std::string_view, FieldType>> types() const {
        std::vector<std::pair<std::string_view, FieldType>> out;
        for (const Entry& e : entries_) out.emplace_back(e.name, typeOf(e.member));
        return out;
    }

private:
    // The member types stand in the order of FieldType.
    static FieldType typeOf(const Member& m) { return static_cast<FieldType>(m.index()); }
    std::vector<Entry> entries_;
};

// One entry of a FieldList, named after the member itself so the two cannot differ.
#define STAGE_FIELD(Class, member) \
    { #member, &Class::member }

}  // namespace core
