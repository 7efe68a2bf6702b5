/*
 * Checks rt::parseJson at its depth limit, with comments refused and allowed, and against the
 * library's own parser, then rt::jsonDepth on parsed and hand-built values. A refused text comes
 * back as a discarded value, so the tests ask is_discarded() and expect no exception. Texts of an
 * exact depth are generated, which lets the limit be tried at rt::kMaxJsonDepth and just past it.
 */
#include <gtest/gtest.h>

#include <string>

#include "rt/JsonParse.h"

using rt::Json;

namespace {

// Puts the number 1 inside the given count of opening and closing strings: nested(2) gives [[1]].
// An opening string with two brackets adds two to the depth per level.
std::string nested(size_t levels, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (size_t i = 0; i < levels; ++i)
        text += open;
    text += "1";
    for (size_t i = 0; i < levels; ++i)
        text += close;
    return text;
}

} // namespace

TEST(JsonParse, RefusesDocumentsNestedPastTheLimit) {
    // The mixed rows halve the limit because each of their levels opens both an array and an
    // object. One level more adds two to the depth and so passes the limit.
    const struct {
        std::string text;
        bool parses;
    } cases[] = {
        {nested(rt::kMaxJsonDepth), true},
        {nested(rt::kMaxJsonDepth + 1), false},
        {nested(rt::kMaxJsonDepth, "{\"a\":", "}"), true},
        {nested(rt::kMaxJsonDepth + 1, "{\"a\":", "}"), false},
        {nested(rt::kMaxJsonDepth / 2, "[{\"a\":", "}]"), true},
        {nested(rt::kMaxJsonDepth / 2 + 1, "{\"a\":[", "]}"), false},
        // A deep opening that never closes is refused without reading on.
        {std::string(100000, '['), false},
        {nested(100000), false},
        {R"({"status": 0, "list": [[1], [2, [3]]]})", true},
        {"[1, 2", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + " (" + std::to_string(c.text.size()) + " bytes)");
        const Json doc = rt::parseJson(c.text);
        EXPECT_EQ(!doc.is_discarded(), c.parses);
    }
    EXPECT_EQ(rt::parseJson(nested(rt::kMaxJsonDepth)).dump().size(), nested(rt::kMaxJsonDepth).size());
}

TEST(JsonParse, CommentsOnlyWhenAllowed) {
    const std::string text = "{\"a\": 1 /* one */, // rest\n \"b\": [2]}";
    EXPECT_TRUE(rt::parseJson(text).is_discarded());
    EXPECT_EQ(rt::parseJson(text, rt::JsonComments::Allowed), Json::parse(R"({"a": 1, "b": [2]})"));
    // A comment cannot hide depth.
    EXPECT_TRUE(
        rt::parseJson("/* [ */" + nested(rt::kMaxJsonDepth + 1), rt::JsonComments::Allowed).is_discarded());
}

TEST(JsonParse, DepthOfAValue) {
    // A scalar counts 0 and each array or object around it adds 1, empty ones too. The deepest
    // path in the last row is object, array, object, array, array: 5.
    const struct {
        const char* text;
        size_t depth;
    } cases[] = {
        {"1", 0}, {"\"x\"", 0}, {"[]", 1}, {"{}", 1}, {"[{}]", 2}, {R"({"a": [1, {"b": [[]]}], "c": 2})", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::jsonDepth(Json::parse(c.text)), c.depth) << c.text;

    // Built in code, past what the parser takes: measured without recursion.
    Json deep = Json::array();
    // Each turn moves the value into a new array and back, so no deep copy is made. The innermost
    // empty array counts 1, and 20000 wraps make 20001.
    for (int i = 0; i < 20000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    EXPECT_EQ(rt::jsonDepth(deep), 20001u);
}

TEST(JsonParse, BuildsWhatTheLibraryBuildsDuplicateKeysIncluded) {
    // A large object, indexed, with a key given twice: the later value in the
    // first place, as the library's own parser leaves it.
    std::string large = "{";
    // Writes k0 to k99, so the k3 and k80 added after the loop are second occurrences, with values
    // of another type.
    for (int i = 0; i < 100; ++i)
        large += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    large += "\"k3\": \"again\", \"k80\": {\"x\": [1, 2]}, \"last\": null}";
    const std::string texts[] = {
        R"({"b": 1, "a": [true, false, null, -2, 18446744073709551615, 1.5e3, "s\u00e9"], "c": {}})",
        R"({"a": 1, "b": 2, "a": 3})",
        R"([{"a": {"b": {"a": 1, "a": [2]}}}, [], [[]], "x"])",
        large,
        "42",
        R"("text")",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        const Json ours = rt::parseJson(text);
        const Json library = Json::parse(text);
        EXPECT_EQ(ours, library);
        EXPECT_EQ(ours.dump(), library.dump()) << "the members keep their order";
    }
    for (const char* broken : {"{\"a\" 1}", "[1,]", "{\"a\": 1} x", "nul", "{\"a\": [}"})
        EXPECT_TRUE(rt::parseJson(broken).is_discarded()) << broken;
}
