// The item picker: the bag's cards or books three a page with their quality tips,
// and the answer a tap gives its opener.
#include "GameFacade.h"
#include "model/BackageProxy.h"
#include "support/LoginSteps.h"
#include "view/instance/UseToolMediator.h"

using rt::Json;

// Fills the bag, opens the picker by registering a mediator for one kind, and reads the outcome
// through the display paths under p.usetool. The ALERT_OK listener is in place before a picker
// opens, so the log catches the answer a tap sends. Each test sets the bag's list before it calls
// pick. A tapped slot sends one answer and closes the picker, while cancel closes it and sends
// none.
class ItemPickerTest : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        bootToLogin();
        bag = facade().retrieve<BackageProxy>();
        answers = listen({GameFacade::ALERT_OK}, "AnswerLog");
    }
    static Json item(int wid, int djid, int st, int xyd) {
        return {{"wid", wid},
                {"djid", djid},
                {"lx", 1},
                {"st", st},
                {"xyd", xyd},
                {"num", 1},
                {"mc", "物" + std::to_string(wid)},
                {"iconid", "tb_wjk"}};
    }
    void pick(uint32_t kind) { facade().registerMediator(std::make_shared<UseToolMediator>(kind)); }
    static std::string slot(int k) { return "p.usetool.slot" + std::to_string(k); }

    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<NotificationLog> answers;
};

TEST_F(ItemPickerTest, CardsThreeAPageWithTheirRefreshTips) {
    // The cards are the entries with st 1, 16, 119 and 122; the one with st 15 is a book and is
    // left out. Four cards at three a page make the 1/2 below.
    bag->setList({item(1, 10, 1, 1), item(2, 11, 16, 2), item(3, 12, 119, 3), item(4, 13, 122, 5),
                  item(5, 14, 15, 4)});
    pick(UseToolMediator::GENERAL_CARDS);
    EXPECT_EQ(frameOf("p.usetool.title"), 1);
    EXPECT_EQ(textOf("p.usetool._txt"), "1/2");
    EXPECT_FALSE(shown("p.usetool.left_btn"));
    EXPECT_TRUE(shown("p.usetool.right_btn"));
    EXPECT_EQ(textOf("p.usetool.tip0"), "");
    EXPECT_EQ(textOf("p.usetool.tip1"), "立即刷新\n繁荣度+5");
    EXPECT_EQ(textOf("p.usetool.tip2"), "立即刷新\n繁荣度+10");
    // The frame is one past the quality: this card has xyd 3 and shows frame 4.
    EXPECT_EQ(frameOf(slot(2) + ".frame"), 4);
    EXPECT_TRUE(find(slot(0) + ".icon"));
    EXPECT_TRUE(find(slot(0) + ".zljb")) << "the count shows also when it is 1";

    tap("p.usetool.right_btn");
    EXPECT_EQ(textOf("p.usetool._txt"), "2/2");
    EXPECT_TRUE(shown("p.usetool.left_btn"));
    EXPECT_FALSE(shown("p.usetool.right_btn"));
    EXPECT_EQ(textOf("p.usetool.tip0"), "立即刷新\n繁荣度+30");
    EXPECT_FALSE(need(slot(1))->mouseEnabled()) << "no item: no tap";
    EXPECT_FALSE(find(slot(1) + ".icon"));

    tap(slot(0));
    ASSERT_EQ(answers->log.size(), 1u);
    EXPECT_EQ(answers->log[0].body, "sywjk");
    // The type carries the entry's wid as text. Slot 0 of page two holds the fourth card, so it is
    // 4 and not the djid 13.
    EXPECT_EQ(answers->log[0].type, "4");
    EXPECT_FALSE(facade().hasMediator(UseToolMediator::NAME));
    EXPECT_TRUE(layer("p").empty());
}

TEST_F(ItemPickerTest, BooksAnswerTheirKindAndThreeMakeOnePage) {
    // Only the entries with st 15 count as books, so the fourth entry does not start a second
    // page.
    bag->setList({item(21, 301, 15, 3), item(22, 302, 15, 0), item(23, 303, 15, 1), item(24, 40, 16, 2)});
    pick(UseToolMediator::SKILL_BOOKS);
    EXPECT_EQ(frameOf("p.usetool.title"), 2);
    EXPECT_EQ(textOf("p.usetool._txt"), "1/1");
    EXPECT_FALSE(shown("p.usetool.left_btn"));
    EXPECT_FALSE(shown("p.usetool.right_btn"));
    EXPECT_EQ(textOf("p.usetool.tip0"), "立即刷新\n繁荣度+10");

    tap("p.usetool.cancel_btn");
    EXPECT_TRUE(answers->log.empty());
    EXPECT_FALSE(facade().hasMediator(UseToolMediator::NAME));

    pick(UseToolMediator::SKILL_BOOKS);
    tap(slot(0));
    ASSERT_EQ(answers->log.size(), 1u);
    // A book answers with its djid, 301, where a card gave its wid.
    EXPECT_EQ(answers->log[0].body, (Json{{"tag", "syjns"}, {"djid", 301}}));
}
