#pragma once
// The chat: one page of at most three lines of the world channel or of the
// player's private messages, as the server keeps them. The screen loads a page,
// polls the page on show ten seconds after each chat reply, sends the player's
// messages after the local checks (text, width, rate) and picks a private
// recipient by name, from the friends, or among namesakes. A tap on a name opens
// the player menu (private chat, add friend, block, report); the block-list tab
// lies over the message tab and unblocks; the visit buttons open the writer's
// city. The rate and report stamps are the class's and outlive the screen.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/Loop.h"
#include "rt/Value.h"
#include "view/FullScreenMediator.h"

class UserInfoProxy;
class FriendAndEnemyListProxy;

class ChatMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ChatMediator";
    // The channels of the wire field `lx`.
    static constexpr int32_t WORLD = 0;
    static constexpr int32_t PRIVATE = 2;
    static constexpr int32_t BY_NAME = 3;
    static constexpr int32_t BLOCK_LIST = 3;
    static constexpr int32_t ROWS = 3;
    // The text of the last message that passed the checks, and when (epoch ms).
    static inline std::string lstmsg;
    static inline int64_t lsgtime = 0;
    // From a chat reply to the next poll, in ms.
    static constexpr double INTERVAL = 10000;
    // The tab buttons: x of the first, and the distance between them.
    static constexpr double OX = 9;
    static constexpr double SPACE = 51;
    // Less than these since the last message refuse the next one, and a repeat.
    static constexpr int64_t MIN_GAP = 30000;
    static constexpr int64_t REPEAT_GAP = 120000;
    // The widest message, as getLength counts.
    static constexpr int MAX_WIDTH = 60;
    static constexpr int MAX_CHARS = 60;
    // Visit buttons show from this player level.
    static constexpr uint32_t VISIT_LEVEL = 6;
    // When the last report went (epoch ms), the players reported, and the least
    // time between two reports.
    static inline int64_t jbtime = 0;
    static inline std::map<int64_t, bool> jbhistory;
    static constexpr int64_t jbInterval = 120000;
    // The player menu is scaled by this and kept within the screen's width.
    static constexpr double MENU_SCALE = 1.5;
    static constexpr double MENU_LEAST_X = 3;
    static constexpr double SCREEN_WIDTH = 320;
    static constexpr int32_t BLOCK_ROWS = 5;

    explicit ChatMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The refusal of a text by the empty, character and width rules; none when it
    // passes.
    static std::optional<std::string> checkText(const std::string& text);

    // The player menu's private chat: the line's writer (or, on the player's own
    // line, its recipient) becomes the recipient, written into the recipient input
    // at the private tab's next draw, or at once on the private tab.
    void chooseRecipient(const rt::Json& record);

    int32_t type() const { return type_; }
    int32_t page() const { return page_; }
    int32_t totalPage() const { return totalpage_; }
    // The tab whose clip is built (-1: none).
    int32_t builtTab() const { return built_; }
    bool pollPending() const { return poll_.pending(); }
    const rt::Json& recipient() const { return vipOBj_; }
    // The player menu: the player it acts on, the report text, whether it is open.
    int64_t tuid() const { return tuid_; }
    const std::string& nr() const { return nr_; }
    bool menuOpen() const { return menu_ != nullptr; }
    const rt::Json& pingbiList() const { return pingbiList_; }

  private:
    void onShow() override;
    void onHide() override;

    // Replies.
    void onPage(const rt::Json& reply);
    void onPoll(const rt::Json& reply);
    void onSent(const rt::Json& reply);
    void onFriendChosen(const rt::Json& entry);
    void onNamesakeChosen(const rt::Json& entry);
    void onPickerList();
    void getChatinfo(const rt::Json& reply);

    // Tabs.
    void build(int32_t tab);
    void wireRows();
    void clearMc();
    void draw(const rt::Json& reply);
    void drawTabRow(const rt::Json& reply);
    void drawRecipient();
    void drawRow(int32_t i, const rt::Json& line);
    void hideRows();
    void requestTab(int32_t tab);
    void turn(int32_t by);
    void close();
    void tapArea(int32_t i);
    void openFriendPicker();
    void onPrivateClick(rt::Event& e);

    // The player menu.
    void linkHandler(const rt::Json& entry);
    void reportText(int32_t row);
    void showMenu(bool isFriend);
    void bgH();
    void AddVipChatHandle();
    void AddFriendHandle();
    void AddPingBiHandle();
    void AddJuBaoHandle();
    void onAlertOk(const rt::Json& tag);
    void onPrivateStarted(const rt::Json& reply);
    void onBlocked(const rt::Json& reply);
    void onReported(const rt::Json& reply);
    void goCityHandler(int32_t i);
    static void refuseWithMsg(const rt::Json& reply);

    // The block list.
    void requestPingBi(int32_t page);
    void onPingBiList(const rt::Json& reply);
    void onUnblocked(const rt::Json& reply);
    void initPingBiView();
    void freshPingBiView(const rt::Json& reply);
    void drawPingBiRow(int32_t k, const rt::Json& entry);
    void clickPbH(int32_t by);
    void handleQuXiao(int32_t k);
    void handleAllQuXiao();
    std::shared_ptr<rt::DisplayObject> pbChild(const std::string& name) const;

    // Sending.
    void sendWorld();
    void sendPrivate();
    bool passes(const std::string& text, bool timed);
    void refuse(const std::string& text);
    void setSendEnabled(bool on);
    std::string input(const char* child) const;
    void setInput(const char* child, const std::string& text);
    static std::string nameOf(const rt::Json& record);

    // The poll.
    void arm();
    void stopPoll();
    void loop();
    void requestOut();
    bool connectionBusy() const;

    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<FriendAndEnemyListProxy> friends_;
    int32_t type_ = WORLD;
    int32_t page_ = 1;
    int32_t totalpage_ = 1;
    rt::Json chatList_ = rt::Json::array();
    int32_t built_ = -1;
    rt::TaskHandle poll_;
    // The poll's request is out: another request sent now drops its reply.
    bool pollOut_ = false;
    rt::Json vipOBj_;
    bool flags_ = true;
    std::array<rt::Json, ROWS> visits_{};
    std::array<rt::Json, ROWS> links_{};
    // The last tap on a name, on the stage: the menu opens there.
    rt::Point pointer_{0, 0};
    int64_t tuid_ = -1;
    std::string nr_;
    rt::Json tmpObj_;
    std::shared_ptr<rt::MovieClip> menu_;
    std::shared_ptr<rt::MovieClip> mask_;
    std::shared_ptr<rt::MovieClip> pingBi_;
    rt::Json pingbiList_ = rt::Json::array();
    std::array<rt::Json, BLOCK_ROWS> pbRows_{};
};
