/*
 * Exercises the cloud document by itself, with no store or service: writing to text and parsing
 * back, merging two documents, and resetting implausible time stamps. Parsing takes a table of
 * declared types beside the text and ends either in a document or in an error with no variables.
 * Merging changes its first argument in place and returns whether anything new came in. Since
 * stamps decide which variable wins a merge, they must survive the round trip as exactly as the
 * values.
 */
#include "platform/cloud_document.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using platform::CloudDocument;
using platform::CloudType;
using platform::StampedValue;

// A name missing here still parses with the type the text gives it, as "big" does below.
const std::map<std::string, CloudType> kDeclared = {
    {"egg", CloudType::Float}, {"dil", CloudType::Int}, {"timeWorld", CloudType::String}};

// `extra` lands after the closing brace of `variables`, so it must bring its own leading comma.
std::string docWith(const std::string& variables, const std::string& extra = "") {
    return R"({"format":"eggfarm-cloud","version":1,"variables":{)" + variables + "}" + extra + "}";
}

TEST(CloudDocument, ValuesAndTimesReadBackExactly) {
    CloudDocument doc;
    // 0.1f has no exact binary form, so too few written digits would break the equality below; the
    // stamp needs more than 32 bits.
    doc.variables["egg"] = {0.1f, 1'700'000'000'123};
    doc.variables["big"] = {FLT_MAX, 5};
    doc.variables["dil"] = {int32_t{-2147483647 - 1}, 1};
    doc.variables["timeWorld"] = {std::string("2025-03-01 12:00:00 Hoşgeldin \"x\""), 2};
    doc.achievements["ach_1"] = true;
    doc.scores["lb"] = 42;
    auto back = platform::parseCloudDocument(platform::serializeCloudDocument(doc), kDeclared);
    ASSERT_TRUE(back.ok) << back.error;
    // Must come before the loop: operator[] would insert a default entry for a lost key.
    ASSERT_EQ(back.doc.variables.size(), 4u);
    for (const auto& [k, v] : doc.variables) {
        EXPECT_EQ(back.doc.variables[k].value, v.value) << k;
        EXPECT_EQ(back.doc.variables[k].setAtMs, v.setAtMs) << k;
    }
    EXPECT_EQ(back.doc.achievements, doc.achievements);
    EXPECT_EQ(back.doc.scores, doc.scores);
}

TEST(CloudDocument, ADocumentThatIsNotOursOrHoldsABadValueIsRefusedWhole) {
    // `value` and `set` are pasted in raw, so a string value must arrive with its own quotes.
    auto var = [](const std::string& key, const std::string& type, const std::string& value,
                  const std::string& set = "1") {
        return "\"" + key + "\":{\"type\":\"" + type + "\",\"value\":" + value + ",\"set\":" + set +
               "}";
    };
    std::string many;
    for (int i = 0; i < 4097; ++i)
        many += (i ? "," : "") + var("v" + std::to_string(i), "int", "1");
    // `says` is the part of the error that shows the intended check refused the text. For example,
    // 3000000000 exceeds the int32 maximum of 2147483647, and the last text fails on its total
    // size, not on its long string.
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {"{\"format\":\"eggfarm-cloud\",\"version\":1", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {R"({"format":"other-game","version":1})", "not a version 1"},
        {R"({"format":"eggfarm-cloud","version":2})", "not a version 1"},
        {docWith(var("egg", "int", "5")), "'egg' is a int, the game keeps a float"},
        {docWith(var("dil", "int", "1.5")), "'dil' does not hold a valid int"},
        {docWith(var("dil", "int", "3000000000")), "'dil' does not hold a valid int"},
        {docWith(var("egg", "float", "1e39")), "'egg' does not hold a valid float"},
        {docWith(var("egg", "float", "\"many\"")), "'egg' does not hold a valid float"},
        {docWith(var("timeWorld", "string", "\"" + std::string(1025, 'x') + "\"")),
         "'timeWorld' does not hold a valid string"},
        {docWith(var("dil", "int", "1", "-1")), "'dil' has an invalid time"},
        {docWith(var("dil", "bool", "1")), "'dil' has an unknown type"},
        {docWith(R"("dil":{"type":"int","set":1})"), "'dil' lacks"},
        {docWith(var(std::string(65, 'k'), "int", "1")), "a variable name of 65 bytes"},
        {docWith(many), "'variables' has 4097 entries"},
        {docWith("", R"(,"achievements":{"a":"yes"})"), "achievement 'a' is not true or false"},
        {docWith("", R"(,"leaderboards":{"lb":-3})"), "leaderboard 'lb' has an invalid score"},
        {docWith(var("s", "string", "\"" + std::string(1 << 20, 'x') + "\"")), "bytes long"},
    };
    for (const auto& c : cases) {
        auto r = platform::parseCloudDocument(c.text, kDeclared);
        EXPECT_FALSE(r.ok) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // Holds even where each entry alone is valid, as with the 4097 variables.
        EXPECT_TRUE(r.doc.variables.empty());
    }
}

TEST(CloudDocument, MergeKeepsTheNewestOfEachVariable) {
    CloudDocument into, from;
    // The value tells which side won: 1 is from `into`, 2 from `from`. "older" has stamps 10 and
    // 20, so 2 wins; at 20 against 20 "tie" keeps 1.
    into.variables = {{"older", {int32_t{1}, 10}},
                      {"newer", {int32_t{1}, 30}},
                      {"tie", {int32_t{1}, 20}},
                      {"mine", {int32_t{1}, 5}}};
    from.variables = {{"older", {int32_t{2}, 20}},
                      {"newer", {int32_t{2}, 10}},
                      {"tie", {int32_t{2}, 20}},
                      {"theirs", {int32_t{2}, 1}}};
    // These carry no stamps: an unlock on either side stays, and the higher score wins, 3 over 2.
    into.achievements = {{"a", true}, {"b", false}};
    from.achievements = {{"a", false}, {"b", true}};
    into.scores = {{"lb", 3}};
    from.scores = {{"lb", 2}, {"other", 7}};
    EXPECT_TRUE(platform::mergeNewest(into, from));
    auto value = [&into](const char* k) { return std::get<int32_t>(into.variables[k].value); };
    EXPECT_EQ(value("older"), 2);
    EXPECT_EQ(value("newer"), 1);
    EXPECT_EQ(value("tie"), 1);
    EXPECT_EQ(value("mine"), 1);
    EXPECT_EQ(value("theirs"), 2);
    EXPECT_EQ(into.achievements, (std::map<std::string, bool>{{"a", true}, {"b", true}}));
    EXPECT_EQ(into.scores, (std::map<std::string, int64_t>{{"lb", 3}, {"other", 7}}));
    EXPECT_FALSE(platform::mergeNewest(into, from));  // nothing new the second time
}

// A time up to the latest a writer can have used is believed; one a millisecond later is not.
TEST(CloudDocument, OnlyStampsPastTheLatestPossibleTimeAreDistrusted) {
    // With the limit at 1000, stamp 1001 drops to 0 and so loses to any positive stamp; the call
    // returns how many were reset.
    const struct { int64_t stamp, after; } cases[] = {{999, 999}, {1000, 1000}, {1001, 0}};
    CloudDocument doc;
    for (const auto& c : cases) doc.variables[std::to_string(c.stamp)] = {int32_t{1}, c.stamp};
    EXPECT_EQ(platform::distrustStampsAfter(doc, 1000), 1);
    for (const auto& c : cases)
        EXPECT_EQ(doc.variables[std::to_string(c.stamp)].setAtMs, c.after) << c.stamp;
}

}  // namespace
