/*
 * Checks how a notification's untyped body reads as JSON, number, text or display object, and that
 * a typed read demands the exact type.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mvc/Mvc.h"

using mvc::Json;
using mvc::Notification;

// The text " 0x1A " reads as 1 * 16 + 10 = 26 with its blanks ignored, though text() keeps them. A
// body of a type the views do not know, such as the vector, reads like an empty one.
TEST(MvcNotification, TypedViewsOfTheBody) {
    const struct {
        std::any body;
        Json json;
        double number;
        std::string text;
    } cases[] = {
        {{}, nullptr, 0, ""},
        {Json{{"a", 1}}, Json{{"a", 1}}, NAN, "[object Object]"},
        {Json("12"), "12", 12, "12"},
        {Json(7), 7, 7, "7"},
        {Json(2.5), 2.5, 2.5, "2.5"},
        {Json(nullptr), nullptr, 0, "null"},
        {1, 1, 1, "1"},
        {-3L, -3, -3, "-3"},
        {uint32_t{4294967295u}, 4294967295u, 4294967295.0, "4294967295"},
        {1.0, 1.0, 1, "1"},
        {true, true, 1, "true"},
        {std::string(" 0x1A "), " 0x1A ", 26, " 0x1A "},
        {"literal", "literal", NAN, "literal"},
        {std::vector<int>{1}, nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        Notification n("n", c.body);
        EXPECT_EQ(c.json, n.json()) << c.json.dump();
        EXPECT_EQ(c.text, n.text()) << c.json.dump();
        // NaN is unequal even to itself, so the rows expecting it need their own check.
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(n.number())) << c.json.dump();
        else
            EXPECT_EQ(c.number, n.number()) << c.json.dump();
        EXPECT_EQ(nullptr, n.object());
    }
}

// The stored type must match exactly: the int 5 is not converted to a double or to Json.
TEST(MvcNotification, BodyAsGivesNullOnAMismatch) {
    Notification n("n", 5, "t");
    ASSERT_NE(nullptr, n.bodyAs<int>());
    EXPECT_EQ(5, *n.bodyAs<int>());
    EXPECT_EQ(nullptr, n.bodyAs<double>());
    EXPECT_EQ(nullptr, n.bodyAs<Json>());
    EXPECT_TRUE(n.hasBody());
    EXPECT_FALSE(Notification("n").hasBody());
    EXPECT_EQ("t", n.getType());
}

// The object is found whether the body holds a pointer to the concrete class or to the base, so
// senders need not cast first.
TEST(MvcNotification, ObjectBodyOfAnyDisplayKind) {
    auto clip = std::make_shared<rt::MovieClip>();
    EXPECT_EQ(clip, Notification("n", clip).object());
    std::shared_ptr<rt::DisplayObject> base = clip;
    EXPECT_EQ(clip, Notification("n", base).object());
    auto shape = std::make_shared<rt::Shape>();
    EXPECT_EQ(shape, Notification("n", shape).object());
    EXPECT_EQ(nullptr, Notification("n", std::string("clip")).object());
}
