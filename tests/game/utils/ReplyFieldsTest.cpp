/*
 * Holds the replyfields readers to fixed answers when a JSON reply has members missing, null or of
 * an unexpected type. One sweep runs the readers over odd shapes and looks for nothing but
 * exceptions; the tests after it compare the values that come back. No state is shared, as each
 * test builds its own Json, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "utils/ReplyFields.h"

namespace {

using namespace replyfields;

// Whatever shape a reply has, every reader answers and none throws.
TEST(ReplyFields, ReadersNeverThrowOnAnyShape) {
    // The first five have no member "k" to find; the other five hold it as a list, a record,
    // numeric text, null and true, so what suits one reader is the wrong type for another.
    const Json shapes[] = {Json(),
                           Json(5),
                           Json("text"),
                           Json::array({1, "a", Json::object()}),
                           Json::object(),
                           Json{{"k", Json::array()}},
                           Json{{"k", Json::object({{"x", 1}})}},
                           Json{{"k", "12"}},
                           Json{{"k", nullptr}},
                           Json{{"k", true}}};
    for (const auto& reply : shapes) {
        // Results are thrown away because only an exception counts here. The two loops also read a
        // member of whatever records hands back.
        EXPECT_NO_THROW({
            (void)field(reply, "k");
            (void)carries(reply, "k");
            (void)present(reply, "k");
            (void)status(reply);
            (void)asNumber(reply, "k");
            (void)asNumberOr(reply, "k", 1);
            (void)asInt(reply, "k");
            (void)asUint(reply, "k");
            (void)asText(reply, "k");
            (void)asOptText(reply, "k");
            (void)valueOr(reply, "k", 3);
            (void)asList(reply, "k");
            (void)subRecord(reply, "k");
            for (const Json& entry : records(reply, "k"))
                (void)asText(entry, "x");
            for (const Json& entry : records(reply))
                (void)asText(entry, "x");
        }) << reply.dump();
    }
}

TEST(ReplyFields, MissingAndWrongTypedMembers) {
    // Braces holding string-keyed pairs become a record, so "obj" is {"a":1}, while {1, 2} stays a
    // list.
    const Json reply{{"n", "12"},     {"z", 0},   {"e", ""},           {"null", nullptr}, {"neg", -1},
                     {"list", "abc"}, {"rec", 5}, {"obj", {{"a", 1}}}, {"arr", {1, 2}}};
    // Missing, null and no record at all read alike.
    const Json noRecord = 7;
    for (const Json* from : {&reply, &noRecord}) {
        EXPECT_TRUE(field(*from, "missing").is_null());
        EXPECT_EQ(asText(*from, "missing"), "");
        EXPECT_EQ(asOptText(*from, "missing"), std::nullopt);
        EXPECT_EQ(asNumber(*from, "missing"), 0);
        // NaN never equals itself, hence isnan; it also tells the caller's fallback from
        // asNumber's 0.
        EXPECT_TRUE(std::isnan(asNumberOr(*from, "missing", NAN)));
        EXPECT_EQ(valueOr(*from, "missing", 4), Json(4));
    }
    EXPECT_FALSE(carries(reply, "null"));
    EXPECT_EQ(asText(reply, "null"), "");
    EXPECT_EQ(valueOr(reply, "null", "x"), Json("x"));
    // Zero and empty text are carried, since carries refuses null or missing members but does not
    // judge the value as present does.
    EXPECT_TRUE(carries(reply, "z"));
    EXPECT_TRUE(carries(reply, "e"));
    // Loose conversions of what is there.
    EXPECT_EQ(asInt(reply, "n"), 12);
    // The negative wraps modulo 2^32: 4294967296 - 1.
    EXPECT_EQ(asUint(reply, "neg"), 4294967295u);
    EXPECT_EQ(asText(reply, "z"), "0");
    EXPECT_EQ(asText(reply, "arr"), "1,2");
    EXPECT_EQ(asText(reply, "obj"), "[object Object]");
    // A list or record of the wrong type is an empty one.
    EXPECT_EQ(asList(reply, "list"), Json::array());
    EXPECT_EQ(asList(reply, "arr"), Json::array({1, 2}));
    EXPECT_EQ(subRecord(reply, "rec"), Json::object());
    EXPECT_EQ(subRecord(reply, "obj"), Json({{"a", 1}}));
}

TEST(ReplyFields, PresentMeansNeitherEmptyNorZero) {
    // Blank text and "0" count as absent like "", but "abc" is present. A list or record needs
    // just one entry, so [0] is present although its entry is zero.
    const struct {
        Json value;
        bool present;
    } cases[] = {{nullptr, false},
                 {false, false},
                 {true, true},
                 {0, false},
                 {2, true},
                 {"", false},
                 {"0", false},
                 {"abc", true},
                 {"7", true},
                 {" ", false},
                 {Json::array(), false},
                 {Json::array({0}), true},
                 {Json::object(), false},
                 {Json{{"a", 1}}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(present(c.value), c.present) << c.value.dump();
        EXPECT_EQ(present(Json{{"k", c.value}}, "k"), c.present) << c.value.dump();
    }
}

TEST(ReplyFields, RecordsOfAListSkipEntriesOfOtherTypes) {
    // Only the first and last entries are records; the empty list among them is skipped too.
    const Json reply{{"roles", {{{"nc", "a"}}, 5, "x", nullptr, Json::array(), {{"nc", "b"}}}},
                     {"none", "roles"}};
    std::vector<std::string> names;
    for (const Json& role : records(reply, "roles"))
        names.push_back(asText(role, "nc"));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(records(reply, "roles").size(), 2u);
    EXPECT_TRUE(records(reply, "none").empty());
    EXPECT_TRUE(records(reply, "missing").empty());
    EXPECT_TRUE(records(Json::array({1, 2})).empty());
}

} // namespace
