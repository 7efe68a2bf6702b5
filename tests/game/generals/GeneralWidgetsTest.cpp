// The general widgets: a portrait from a general or a player record, the skill
// icon and the icon box's alignment.
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "support/GameHarness.h"
#include "ui/wujiang/ChuZhengTouXiang.h"
#include "ui/wujiang/IconContainer.h"
#include "ui/wujiang/SkillIcon.h"
#include "ui/wujiang/WujiangTouxiang.h"

using rt::Json;

// Widgets are created by their library class name, given data through their setters, and judged by
// their named children: visibility, frame, text and the class of the icon inside. No test here
// sends a request.
class GeneralWidgetsTest : public GameHarness {
  protected:
    template <class T> std::shared_ptr<T> make(const char* cls) {
        auto w = rt::Assets::instance().createAs<T>(cls);
        EXPECT_TRUE(w) << cls;
        return w;
    }
    static std::string textOf(const rt::DisplayObjectContainer& c, const char* name) {
        // A missing field gives "(none)", so it cannot pass for an empty text.
        auto t = rt::need<rt::TextField>(c, name);
        return t ? t->text() : "(none)";
    }
    static rt::MovieClip& child(const rt::DisplayObjectContainer& c, const char* name) {
        return *rt::need<rt::MovieClip>(c, name);
    }
};

TEST_F(GeneralWidgetsTest, APortraitShowsQualityLevelNameAndStars) {
    auto tx = make<WujiangTouxiang>("TouXiang");
    EXPECT_FALSE(child(*tx, "bgMc").visible());
    // The backing is reached by position: it is the child directly beneath the level text, so the
    // order of the two matters.
    auto backing = tx->getChildAt(tx->getChildIndex(tx->getChildByName("lvTxt").get()) - 1);
    EXPECT_EQ(backing->className(), "lvTxtBg");
    EXPECT_FALSE(backing->visible());

    tx->setStyle(Json{{"tx", "WJ_linchong"}, {"color", 3}, {"star", 4}, {"xm", "林冲"}, {"jb", 30}});
    EXPECT_TRUE(child(*tx, "bgMc").visible());
    // Frames count from 1, and colour 3 shows frame 4.
    EXPECT_EQ(child(*tx, "bgMc").currentFrame(), 4);
    EXPECT_EQ(child(*tx, "iconMc").getChildAt(0)->className(), "WJ_linchong");
    EXPECT_EQ(textOf(*tx, "nameTxt"), "林冲");
    EXPECT_EQ(textOf(*tx, "lvTxt"), "30");
    EXPECT_TRUE(backing->visible());
    ASSERT_TRUE(tx->stars());
    ASSERT_EQ(tx->stars()->numChildren(), 4);
    // The star class follows the colour, here 3, while the star count of 4 sets how many are made.
    EXPECT_EQ(tx->stars()->getChildAt(0)->className(), "GenStar3");
    EXPECT_EQ(tx->stars()->getChildAt(3)->x(), 24);

    // No stars outside 1 to 5; level 0 leaves the level empty and its backing hidden;
    // an unknown portrait class draws no portrait.
    for (int star : {0, 6}) {
        tx->setStyle(Json{{"tx", "no_such_portrait"}, {"color", 2}, {"star", star}, {"jb", 0}});
        // The portrait still had four stars from the previous style, so this also shows that old
        // stars are removed.
        EXPECT_FALSE(tx->stars()) << star;
        EXPECT_EQ(textOf(*tx, "lvTxt"), "");
        EXPECT_FALSE(backing->visible());
        EXPECT_EQ(child(*tx, "iconMc").numChildren(), 0);
    }
    tx->setStyle(Json());
    EXPECT_FALSE(child(*tx, "bgMc").visible());
}

TEST_F(GeneralWidgetsTest, APlayerGetsThePlayerPortraitOnItsOwnRecord) {
    auto tx = make<WujiangTouxiang>("TouXiang");
    Json player{{"sex", 1}, {"tx", "WJ_linchong"}, {"color", 4}, {"xm", "扈三娘"}};
    tx->setStyle(player);
    // A record with sex is treated as a player, and setStyle writes the portrait class back into
    // the caller's record, replacing the tx it held.
    EXPECT_EQ(player["tx"], "ui.icons.WanJia_girl");
    EXPECT_EQ(child(*tx, "iconMc").getChildAt(0)->className(), "ui.icons.WanJia_girl");
    EXPECT_FALSE(child(*tx, "bgMc").visible()) << "a player has no quality frame";
    player = {{"sex", 0}};
    tx->setStyle(player);
    EXPECT_EQ(player["tx"], "ui.icons.WanJia_boy");

    auto team = make<ChuZhengTouXiang>("ChuZhengTouXiang");
    EXPECT_FALSE(team->getChildByName("mc_frame")->visible());
}

TEST_F(GeneralWidgetsTest, SkillIconAndIconBox) {
    auto icon = make<SkillIcon>("SkillIcon");
    auto backing = icon->getChildAt(icon->getChildIndex(icon->getChildByName("lvTxt").get()) - 1);
    EXPECT_EQ(backing->className(), "skillLvTxtBg");
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(backing)->currentFrame(), 2);

    icon->setSkill("jn_huogong", 0);
    EXPECT_TRUE(backing->visible());
    // Level 0 is a real level on a skill icon and is shown, whereas the portrait leaves it blank.
    EXPECT_EQ(textOf(*icon, "lvTxt"), "0");
    auto box = rt::need<IconContainer>(*icon, "iconMc");
    ASSERT_TRUE(box->content());
    EXPECT_EQ(box->content()->getChildByName("icon")->className(), "jn_huogong");
    EXPECT_EQ(box->content()->width(), 32);
    EXPECT_EQ(icon->skillId(), "jn_huogong");
    EXPECT_EQ(icon->skillLv(), 0);
    // The default arguments clear the icon: text, backing and content all go.
    icon->setSkill();
    EXPECT_FALSE(backing->visible());
    EXPECT_EQ(textOf(*icon, "lvTxt"), "");
    EXPECT_FALSE(box->content());
    // The level alone decides whether the backing shows; no skill is needed for it.
    icon->setSkill("", 3);
    EXPECT_TRUE(backing->visible());

    // A 20-unit icon in the 32-unit box, by alignment.
    auto holder = make<IconContainer>("IconContainer");
    holder->setIcon("tb_kuorong");
    holder->setIconWidth(20);
    holder->setIconHeight(20);
    struct Row {
        int align;
        double x, y;
    };
    // The spare space is 32 - 20 = 12, so a position is 0, 6 or 12. The alignments run row by row
    // through a three by three grid: 2 is the third column of the first row, giving 12, 0, and 3
    // starts the second row, giving 0, 6.
    for (const Row& row : {Row{0, 0, 0}, Row{4, 6, 6}, Row{8, 12, 12}, Row{2, 12, 0}, Row{3, 0, 6}}) {
        // Setting the alignment must move the icon already loaded, as setIcon is not called again.
        holder->setAlign(row.align);
        EXPECT_EQ(holder->content()->x(), row.x) << row.align;
        EXPECT_EQ(holder->content()->y(), row.y) << row.align;
    }
}
