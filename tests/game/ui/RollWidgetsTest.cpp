// The lottery's card and discard toggle: the card's faces by state, its icon kept
// to its area and its name, and the toggle that flips itself before a screen's
// handler hears the tap.
#include <gtest/gtest.h>

#include "game/ui/LocalStage.h"
#include "rt/TextField.h"
#include "ui/roll/SBoxItem.h"
#include "ui/roll/SelectBtn.h"

namespace {

using rt::Json;

class RollWidgetsTest : public LocalStage {
  protected:
    // Creates the widget through the catalogue and puts it on the stage, where taps can reach it.
    // EXPECT is used because ASSERT cannot return from a function with a result; a caller gets
    // null on failure.
    template <class T> static std::shared_ptr<T> make(const char* cls) {
        auto made = rt::Assets::instance().createAs<T>(cls);
        EXPECT_TRUE(made) << cls;
        if (made) stage().addChild(made);
        return made;
    }
    static bool shows(const SBoxItem& card, const char* part) { return card.getChildByName(part)->visible(); }
    // The icon sits two levels down, in _container inside _icon; both must exist in the card, as
    // neither step is checked.
    static rt::DisplayObjectContainer& holder(const SBoxItem& card) {
        return *card.child<rt::DisplayObjectContainer>("_icon")->child<rt::DisplayObjectContainer>("_container");
    }
    // Frames count from 1, so quality 0 reads back as 1.
    static int background(const SBoxItem& card) {
        return card.child<rt::DisplayObjectContainer>("_icon")->child<rt::MovieClip>("_bg")->currentFrame();
    }
};

TEST_F(RollWidgetsTest, ACardShowsItsPartsByStateAndStartsFaceDown) {
    struct Case {
        int state;
        bool on, over, off, cancel, content;
    } cases[] = {
        {SBoxItem::STATUS_ON, true, false, false, false, true},
        {SBoxItem::STATUS_OFF, false, false, true, false, false},
        {SBoxItem::STATUS_CANCEL, true, false, false, true, true},
        {SBoxItem::STATUS_ON_OVER, false, true, false, false, true},
    };
    auto fresh = make<SBoxItem>("SBoxItem");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getStatus(), SBoxItem::STATUS_OFF);
    EXPECT_TRUE(shows(*fresh, "_off"));
    EXPECT_FALSE(shows(*fresh, "_icon"));
    for (const auto& c : cases) {
        // Sixteen transitions, each on a fresh card: a setter that turned parts on without turning
        // the others off would leave parts of the former state visible and fail here.
        for (int before : {SBoxItem::STATUS_ON, SBoxItem::STATUS_OFF, SBoxItem::STATUS_CANCEL,
                           SBoxItem::STATUS_ON_OVER}) {
            auto card = make<SBoxItem>("SBoxItem");
            card->setStatus(before);
            card->setStatus(c.state);
            EXPECT_EQ(card->getStatus(), c.state);
            EXPECT_EQ(shows(*card, "_on"), c.on) << c.state << " after " << before;
            EXPECT_EQ(shows(*card, "_over"), c.over) << c.state << " after " << before;
            EXPECT_EQ(shows(*card, "_off"), c.off) << c.state << " after " << before;
            EXPECT_EQ(shows(*card, "_cancel"), c.cancel) << c.state << " after " << before;
            EXPECT_EQ(shows(*card, "_icon"), c.content) << c.state << " after " << before;
            EXPECT_EQ(shows(*card, "_txt"), c.content) << c.state << " after " << before;
        }
    }
}

TEST_F(RollWidgetsTest, AnIconKeepsTheFirstChildShrinksButNeverGrowsAndSetsTheBackground) {
    addClasses({{"BigIcon", {{"width", 96}, {"height", 48}}}, {"SmallIcon", {{"width", 20}, {"height", 10}}}});
    auto card = make<SBoxItem>("SBoxItem");
    ASSERT_TRUE(card);
    auto& box = holder(*card);
    ASSERT_EQ(box.numChildren(), 1);
    auto first = box.getChildAt(0);
    // A stray child, to show that setIcon() clears everything after the first child and not just
    // an icon it added before.
    box.addChild(std::make_shared<rt::Sprite>());

    card->setIcon("BigIcon", 2);
    ASSERT_EQ(box.numChildren(), 2) << "the first child stays, the stray one goes";
    EXPECT_EQ(box.getChildAt(0), first);
    auto big = box.getChildAt(1);
    EXPECT_EQ(big->className(), "BigIcon");
    EXPECT_DOUBLE_EQ(big->scaleX(), 0.5) << "shrunk to the 48-wide area, proportions kept";
    EXPECT_DOUBLE_EQ(big->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(big->y(), 12) << "centred: 24 high in 48";
    EXPECT_EQ(background(*card), 3);
    EXPECT_EQ(card->iconName(), "BigIcon");
    EXPECT_EQ(card->iconLevel(), 2);

    card->setIcon("SmallIcon", 0);
    ASSERT_EQ(box.numChildren(), 2);
    auto small = box.getChildAt(1);
    EXPECT_DOUBLE_EQ(small->scaleX(), 1) << "never enlarged";
    // An icon that fits keeps its size and is centred in the 48 by 48 area: x = (48 - 20) / 2 = 14
    // and y = (48 - 10) / 2 = 19.
    EXPECT_DOUBLE_EQ(small->x(), 14);
    EXPECT_DOUBLE_EQ(small->y(), 19);
    EXPECT_EQ(background(*card), 1);

    // A class the catalogue lacks is passed over; an empty name only remembers.
    card->setIcon("NoSuchIcon", 4);
    // SmallIcon is gone although nothing replaces it, and the background still follows the
    // quality: 4 + 1 = 5.
    EXPECT_EQ(box.numChildren(), 1);
    EXPECT_EQ(background(*card), 5);
    card->setIcon("", 1);
    EXPECT_EQ(card->iconName(), "");
    EXPECT_EQ(card->iconLevel(), 1);
    // Frame 5 remains from the call before; quality 1 would have given frame 2.
    EXPECT_EQ(background(*card), 5);
    // Range ends of a quality never overflow the frame number.
    card->setIcon("SmallIcon", 2147483647);
    // Adding 1 to the largest int would overflow, so the quality has to be limited first; it ends
    // on frame 6.
    EXPECT_EQ(background(*card), 6);
}

TEST_F(RollWidgetsTest, AnEmptyTextKeepsTheOneShown) {
    auto card = make<SBoxItem>("SBoxItem");
    ASSERT_TRUE(card);
    card->setText("铁盔");
    EXPECT_EQ(card->child<rt::TextField>("_txt")->text(), "铁盔");
    card->setText("");
    // The card's own name takes the new value while the field keeps the old text, so the two can
    // differ.
    EXPECT_EQ(card->itemName(), "");
    EXPECT_EQ(card->child<rt::TextField>("_txt")->text(), "铁盔");
}

TEST_F(RollWidgetsTest, AToggleFlipsBeforeALaterHandlerAndShowsOnOrOff) {
    auto toggle = make<SelectBtn>("SelectBtn");
    ASSERT_TRUE(toggle);
    toggle->moveTo(20, 20);
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(toggle->currentFrameLabel(), "off");
    std::vector<bool> seen;
    // Added after the toggle's own listener, so it sees the flipped state. The handle must stay in
    // scope, as dropping it ends the listening.
    auto handler = toggle->listen(rt::ev::CLICK, [&](rt::Event&) { seen.push_back(toggle->isSelected()); });
    const auto b = toggle->getBounds(nullptr);
    const double x = b.x + b.width / 2, y = b.y + b.height / 2;
    EXPECT_EQ(stage().tap(x, y), toggle.get()) << "its parts take no taps of their own";
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_EQ(toggle->currentFrameLabel(), "on");
    stage().tap(x, y);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(toggle->currentFrameLabel(), "off");

    toggle->autoSelect = false;
    stage().tap(x, y);
    // The tap still reaches the handler, which records a third value; the toggle itself no longer
    // flips.
    EXPECT_FALSE(toggle->isSelected());
    toggle->setEnable(false);
    EXPECT_NE(stage().tap(x, y), toggle.get());
    // Two flips and one tap with autoSelect off make three; the tap on the disabled toggle adds
    // none.
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
