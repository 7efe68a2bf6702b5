/*
 * Pins down the JSON bodies that free functions build for alerts and screen switches, and how a
 * tag is matched; values go in and results are compared, with no game booted.
 */
#include <gtest/gtest.h>

#include "view/StageBodies.h"

namespace {

using rt::Json;
using stage::AlertKind;
using stage::ShowLevel;

TEST(StageBodies, AlertBodiesCarryWhatIsGivenInTheirOrder) {
    // A field left unset gives no key, but an empty msg that was given stays as "". The flag top
    // is written as the number 1.
    const struct {
        stage::Alert alert;
        Json body;
    } cases[] = {
        {{.msg = "m"}, {{"type", 1}, {"msg", "m"}}},
        {{}, {{"type", 1}}},
        {{.msg = "q", .kind = AlertKind::Question, .tag = "ypbz", .top = true},
         {{"type", 2}, {"msg", "q"}, {"tag", "ypbz"}, {"top", 1}}},
        {{.msg = "", .tag = "gg", .links = Json::array({1})},
         {{"type", 1}, {"msg", ""}, {"tag", "gg"}, {"links", Json::array({1})}}},
        // A record tag goes whole, in the text tag's place.
        {{.msg = "q",
          .kind = AlertKind::Question,
          .tag = "x",
          .tagRecord = Json{{"label", "cg"}, {"index", 3}}},
         {{"type", 2}, {"msg", "q"}, {"tag", {{"label", "cg"}, {"index", 3}}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stage::alertBody(c.alert).dump(), c.body.dump());
}

TEST(StageBodies, SwitchRequestsAndTags) {
    EXPECT_EQ(stage::switchWindow("AdSrvMediator", ShowLevel::Push).dump(),
              Json({{"targetMediator", "AdSrvMediator"}, {"showLevel", 2}}).dump());
    EXPECT_EQ(stage::switchWindow("", ShowLevel::Back).dump(),
              Json({{"targetMediator", ""}, {"showLevel", 0}}).dump());
    // A tag matches only as the same text: a missing tag, the number 5 or a trailing space does
    // not.
    EXPECT_TRUE(stage::tagIs("again", "again"));
    EXPECT_FALSE(stage::tagIs(Json(), "again"));
    EXPECT_FALSE(stage::tagIs(5, "5"));
    EXPECT_FALSE(stage::tagIs("again ", "again"));
}

} // namespace
