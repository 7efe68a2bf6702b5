// A contested site's detail: the clock table in UTC+8 whatever the device's zone,
// the texts, the count badge, the holder and the holding time, the line spacing
// by device, taking part by hour and level, the buttons' screens, and the holding
// time resumed after the hero board.
#include "game/zhulu/ZhuLuSteps.h"
#include "model/ResProxy.h"
#include "rt/System.h"
#include "view/UserMapOtherMediator.h"
#include "view/ZhuLuGjdlMediator.h"

namespace {

// Opens the detail from a site record at a chosen server time and reads back what it shows, then
// moves on by ticks or taps. The server clock and the record's hour decide whether the site is
// open, and that one state governs the countdown, the armies button, the count badge, the holding
// time and taking part. The record is static and shared: ticks write the holding time back into
// it, and a screen built again later reads it from there. Clock, level and system name therefore
// have to be set before the detail is opened.
class ZhuLuInfo : public ZhuLuSteps {
  protected:
    void TearDown() override {
        // The faked system name is global, so it is dropped here or it would carry over into the
        // next test.
        rt::System::setOsName(std::nullopt);
        ZhuLuSteps::TearDown();
    }
    std::shared_ptr<ZhuLuInfoMediator> detail() const {
        return facade().retrieveMediatorAs<ZhuLuInfoMediator>(ZhuLuInfoMediator::NAME);
    }
    double badgeScale() const {
        auto* badge = find(info("mc_dlsl"));
        // A missing badge gives 0, which matches none of the scales expected for a shown badge.
        return badge ? badge->scaleX() : 0;
    }
};

// One row of the clock table: the site's hour, the server time, whether the site is open then, and
// the exact countdown text.
struct ClockCase {
    int sj;
    uint32_t at;
    bool open;
    std::string countdown;
};

// The parameter is the device's offset from UTC in minutes.
class ZhuLuInfoZones : public ZhuLuInfo, public ::testing::WithParamInterface<int> {};

TEST_P(ZhuLuInfoZones, TheSiteOpensAndClosesOnItsHourInUtc8) {
    // Set before any detail is opened; the same table must hold for every offset, because the hour
    // is reckoned in UTC+8 from the server's time.
    rt::Loop::instance().setTimeZoneOffset(GetParam());
    // The opening second belongs to the hour and the closing one does not: at 20:00:00 the site is
    // open with a full hour left, at 21:00:00 it is closed and waits 23 hours. Hour 0 checks the
    // turn of the day: at 23:30 the next opening is 30 minutes off, not in the past.
    const std::vector<ClockCase> table{
        {20, utc8(19, 59, 30), false, "00:00:30后活动开始"},
        {20, utc8(20), true, "01:00:00后活动结束"},
        {20, utc8(20, 59, 59), true, "00:00:01后活动结束"},
        {20, utc8(21), false, "23:00:00后活动开始"},
        {0, utc8(23, 30), false, "00:30:00后活动开始"},
        {0, utc8(24), true, "01:00:00后活动结束"},
        {0, utc8(1), false, "23:00:00后活动开始"},
        {23, utc8(12, 0, 1), false, "10:59:59后活动开始"},
    };
    for (const auto& c : table) {
        const std::string at = std::to_string(c.sj) + " at " + std::to_string(c.at);
        clockAt(c.at);
        openDetail(site({{"sj", c.sj}}));
        EXPECT_EQ(detail()->isOpen(), c.open) << at;
        EXPECT_EQ(textOf(info("txt_jssj")), c.countdown) << at;
        EXPECT_EQ(shown(info("btn_gjdl")), c.open) << at;
        EXPECT_EQ(shown(info("txt_dlsl")), c.open) << at;
        EXPECT_EQ(shown(info("mc_dlsl")), c.open) << at;
    }
}
// 480 minutes is the zone of the site itself, -300 lies 13 hours behind it and so often falls on
// another date.
INSTANTIATE_TEST_SUITE_P(DeviceZones, ZhuLuInfoZones, ::testing::Values(8 * 60, -5 * 60));

TEST_F(ZhuLuInfo, TheTicksCarryTheSiteAcrossItsHour) {
    clockAt(utc8(19, 59, 30));
    openDetail(site());
    // One tick of 29 s brings the clock from 19:59:30 to 19:59:59, one second short of the hour.
    second(29);
    EXPECT_EQ(textOf(info("txt_jssj")), "00:00:01后活动开始");
    EXPECT_FALSE(shown(info("btn_gjdl")));
    EXPECT_EQ(textOf(info("txt_zssj")), "") << "closed, even while a player holds it";
    second();
    EXPECT_EQ(textOf(info("txt_jssj")), "01:00:00后活动结束");
    EXPECT_TRUE(shown(info("btn_gjdl")));
    EXPECT_TRUE(shown(info("mc_dlsl"))) << "the badge comes back with the hour";
    // Still the 100 s of the record: the 30 s that passed before the opening were not added to the
    // holding time.
    EXPECT_EQ(textOf(info("txt_zssj")), "00:01:40");
    // A single tick of 3600 s lands exactly on 21:00:00, the first second outside the hour.
    second(3600);
    EXPECT_EQ(textOf(info("txt_jssj")), "23:00:00后活动开始");
    EXPECT_FALSE(shown(info("btn_gjdl")));
    EXPECT_FALSE(shown(info("mc_dlsl")));
    EXPECT_EQ(textOf(info("txt_zssj")), "");
}

TEST_F(ZhuLuInfo, TheTextsOfTheSite) {
    clockAt(utc8(10));
    openDetail(site());
    EXPECT_EQ(textOf(info("txt_title")), "大名府");
    EXPECT_EQ(textOf(info("txt_hdsj")), "20:00-21:00");
    EXPECT_EQ(textOf(info("txt_hdjb")), "40级及以下玩家");
    EXPECT_EQ(textOf(info("txt_hddd")), "北京");
    EXPECT_EQ(textOf(info("txt_zyinfo")), "河北大郡");
    EXPECT_EQ(textOf(info("txt_hdjl")), "元宝20");
    EXPECT_EQ(frameOf(info("mc_pic")), 4);
    EXPECT_EQ(readyOf(ZhuLuInfoMediator::NAME), 1u);
    EXPECT_EQ(count(GameFacade::RENDER_OK), 1u);
    EXPECT_TRUE(facade().hasProxy(ResProxy::NAME));
    stage::switchTo("", stage::ShowLevel::Back);
    // An hour of 23 must end at 24:00 and not wrap to 00:00.
    openDetail(site({{"sj", 23}}));
    EXPECT_EQ(textOf(info("txt_hdsj")), "23:00-24:00");
    for (const char* button : {"btn_fh", "btn_cy", "btn_jl", "btn_hero"})
        EXPECT_TRUE(tappable(info(button))) << button;
}

TEST_F(ZhuLuInfo, TheBadgeIsHalfItsWidthPerDigitAndNoneForNoCount) {
    struct Case {
        Json dlsl;
        bool badge;
        double scale;
        std::string text;
    };
    // The scale follows the number of digits, so 123 gives 3 x 0.5 = 1.5. A count sent as text
    // works like a number, while zero, a negative, null and a word that is no number all count as
    // none.
    const std::vector<Case> table{{1, true, 0.5, "1"},     {12, true, 1, "12"}, {"12", true, 1, "12"},
                                  {123, true, 1.5, "123"}, {0, false, 0, ""},   {-3, false, 0, ""},
                                  {Json(), false, 0, ""},  {"多", false, 0, ""}};
    clockAt(utc8(20, 30));
    for (const auto& c : table) {
        openDetail(site({{"dlsl", c.dlsl}}));
        EXPECT_TRUE(detail()->isOpen());
        EXPECT_EQ(shown(info("mc_dlsl")), c.badge) << c.dlsl.dump();
        // The scale is checked only for a shown badge, as it has no meaning for a hidden one.
        if (c.badge) EXPECT_DOUBLE_EQ(badgeScale(), c.scale) << c.dlsl.dump();
        EXPECT_EQ(textOf(info("txt_dlsl")), c.text) << c.dlsl.dump();
        EXPECT_TRUE(shown(info("txt_dlsl"))) << "shown while open, empty for no count";
        if (c.badge) {
            EXPECT_TRUE(tappable(info("btn_gjdl"))) << "the badge covers no button";
            EXPECT_TRUE(tappable(info("btn_hero")));
        }
    }
}

TEST_F(ZhuLuInfo, TheHolderAndTheHoldingTimeWhileOpen) {
    clockAt(utc8(20, 10));
    openDetail(site());
    EXPECT_EQ(textOf(info("txt_zsinfo")), "高俅派遣的史文恭");
    EXPECT_TRUE(shown(info("btn_jl")));
    EXPECT_EQ(textOf(info("txt_zssj")), "00:01:40");
    // Each tick shows the time held so far, then counts its seconds.
    second();
    EXPECT_EQ(textOf(info("txt_zssj")), "00:01:40");
    second(3);
    EXPECT_EQ(textOf(info("txt_zssj")), "00:01:41");
    second();
    EXPECT_EQ(textOf(info("txt_zssj")), "00:01:44");
    // The record is one tick ahead of the text: 100 shown and 101 kept, then 101 shown and 104
    // kept, then 104 shown and 105 kept.
    EXPECT_EQ(ZhuLuInfoMediator::data["zssj"], 105);

    stage::switchTo("", stage::ShowLevel::Back);
    // Without a holder the garrison text stands in, the general's button goes, and the time stays
    // empty even though the site is open.
    openDetail(unheld());
    EXPECT_EQ(textOf(info("txt_zsinfo")), "官军把守");
    EXPECT_FALSE(shown(info("btn_jl")));
    EXPECT_EQ(textOf(info("txt_zssj")), "");
    second();
    EXPECT_EQ(textOf(info("txt_zssj")), "");
}

TEST_F(ZhuLuInfo, TheDescriptionIsSpacedOnTheDevicesThatNeedIt) {
    // The names differ in case and carry version numbers, so a match has to ignore both. An empty
    // name counts as a device without extra spacing.
    const std::vector<std::pair<std::string, double>> table{
        {"iPhone OS 6.1", 3}, {"IOS 5", 3},     {"iPod", 3},      {"iTouch 4", 3}, {"iPAD", 3},
        {"SymbianOS 9", 3},   {"Windows 7", 0}, {"Android 4", 0}, {"", 0}};
    clockAt(utc8(10));
    for (const auto& [name, leading] : table) {
        rt::System::setOsName(name);
        openDetail(site());
        EXPECT_EQ(field(info("txt_zyinfo"))->leading(), leading) << name;
    }
    // This machine's own name.
    rt::System::setOsName(std::nullopt);
    openDetail(site());
    // This holds only on a machine whose own name is not in the spaced group, so the message
    // prints that name.
    EXPECT_EQ(field(info("txt_zyinfo"))->leading(), 0) << rt::System::osName();
}

TEST_F(ZhuLuInfo, TakingPartNeedsTheHourAndALevelUpToTheCap) {
    struct Case {
        uint32_t at, level;
        std::string alert;
    };
    // The hour is tried one second early and exactly at its end. The cap of 40 is inclusive: level
    // 40 gets in and 41 does not.
    const std::vector<Case> table{{utc8(19, 59, 59), 30, "活动尚未开始"},
                                  {utc8(21), 30, "活动尚未开始"},
                                  {utc8(20, 30), 41, "本活动限40级别以下的玩家"},
                                  {utc8(20, 30), 40, ""},
                                  {utc8(20, 30), 1, ""}};
    for (const auto& c : table) {
        const std::string what = std::to_string(c.at) + " level " + std::to_string(c.level);
        clockAt(c.at);
        user->level = c.level;
        openDetail(site());
        // Both counts are taken after opening and before the tap, so only the tap can change them.
        const size_t alerts0 = alerts->log.size();
        const size_t presses = count(GameFacade::ON_PRESS);
        tap(info("btn_cy"));
        EXPECT_EQ(count(GameFacade::ON_PRESS), presses) << what;
        if (c.alert.empty()) {
            EXPECT_EQ(alerts->log.size(), alerts0) << what;
            EXPECT_EQ(top(), "ZhuLuJglbMediator") << what;
        } else {
            EXPECT_EQ(lastAlertMsg(), c.alert) << what;
            EXPECT_EQ(top(), ZhuLuInfoMediator::NAME) << what;
            // The alert is closed before the next case, which opens a new detail and taps it
            // again.
            closeAlert();
        }
    }
}

TEST_F(ZhuLuInfo, TheButtonsOpenTheGeneralTheArmiesAndTheBoard) {
    clockAt(utc8(20, 30));
    openDetail(site());
    tap(info("btn_jl"));
    auto card = facade().retrieveMediatorAs<ZhuLuPopUp>(kCard);
    ASSERT_TRUE(card);
    // The general's card receives both the general and the player who sent him, taken from the
    // site's record.
    EXPECT_EQ(card->args.params, (Json{{"gid", 88}, {"tuid", 600777}}));

    tap(info("btn_gjdl"));
    EXPECT_EQ(top(), "ZhuLuGjdlMediator");
    // The site is handed over through statics of the target screen, here the whole record and for
    // the board below its number and name.
    EXPECT_EQ(ZhuLuGjdlMediator::zydInfo.value("zydid", 0), 4);
    stage::switchTo("", stage::ShowLevel::Back);

    tap(info("btn_hero"));
    EXPECT_EQ(top(), HeroListMediator::NAME);
    EXPECT_EQ(HeroListMediator::zydid, 4);
    EXPECT_EQ(HeroListMediator::zlmc, "大名府");
    expectRequest({"zyd", "yxb", {{"zydid", "4"}}});

    // Back from the board, then back from the detail.
    reply({{"status", 0}, {"list", Json::array()}});
    tap(board("btnfh"));
    EXPECT_EQ(top(), ZhuLuInfoMediator::NAME);
    tap(info("btn_fh"));
    EXPECT_EQ(top(), "Opener");
    EXPECT_EQ(count(GameFacade::ON_PRESS), 0u);
}

TEST_F(ZhuLuInfo, BackFromTheBoardResumesTheHoldingTimeWithoutARequest) {
    clockAt(utc8(20, 10));
    openDetail(site());
    // The first tick shows 100 and keeps 105, the second shows 105 and keeps 110, hence 00:01:45.
    second(5);
    second(5);
    EXPECT_EQ(textOf(info("txt_zssj")), "00:01:45");
    tap(info("btn_hero"));
    reply({{"status", 0}, {"list", Json::array()}});
    // A minute on the board: the site is held on meanwhile.
    second(60);
    const size_t sent = http().requests().size();
    tap(board("btnfh"));
    EXPECT_EQ(top(), ZhuLuInfoMediator::NAME);
    EXPECT_EQ(http().requests().size(), sent) << "built from the same record";
    // 170 s are 00:02:50. The clock has moved 70 s to 20:11:10, which leaves 48:50 of the hour.
    EXPECT_EQ(textOf(info("txt_zssj")), "00:02:50");
    EXPECT_EQ(textOf(info("txt_jssj")), "00:48:50后活动结束");
    second();
    second();
    // The first tick after the return shows 170 once more and keeps 171; the second shows that.
    EXPECT_EQ(textOf(info("txt_zssj")), "00:02:51");
}

TEST_F(ZhuLuInfo, RangeEndNumbersEndNothing) {
    // Each record puts numbers beyond the int range, text or the wrong kind of value where the
    // screen expects a number; the last two are not objects at all.
    const std::vector<Json> records{
        site(
            {{"sj", 2147483647}, {"jb", "abc"}, {"dlsl", 1e300}, {"zssj", 4294967295.0}, {"wjid", "600777"}}),
        site({{"sj", -2147483648.0}, {"jb", 2147483648.0}, {"dlsl", 2147483648.0}, {"zssj", 1e300}}),
        site({{"sj", "20"}, {"type", 4294967295.0}, {"zssj", "NaN"}, {"wjid", "x"}}), Json::array({1, 2}),
        Json()};
    clockAt(utc8(20, 30));
    for (const auto& record : records) {
        SCOPED_TRACE(record.dump());
        openDetail(record);
        // The largest int as one tick pushes both the clock and the holding time to their ends.
        // The loop expects no values, only that nothing throws or crashes.
        second(2147483647);
        const size_t alerts0 = alerts->log.size();
        tap(info("btn_cy"));
        // Taking part may raise an alert or open the armies, depending on the record. Either is
        // removed before the detail itself is left, so every pass starts from the same screen.
        if (alerts->log.size() != alerts0) closeAlert();
        if (top() != ZhuLuInfoMediator::NAME) stage::switchTo("", stage::ShowLevel::Back);
        stage::switchTo("", stage::ShowLevel::Back);
    }
    // The huge ticks moved the server clock, so it is set again before the hour sent as text is
    // checked.
    clockAt(utc8(20, 30));
    openDetail(site({{"sj", "20"}, {"zssj", "NaN"}}));
    EXPECT_TRUE(detail()->isOpen()) << "an hour as text";
    // A holding time that is no number counts as 0, yet the time is shown because the site is open
    // and held.
    EXPECT_EQ(textOf(info("txt_zssj")), "00:00:00");
}

} // namespace
