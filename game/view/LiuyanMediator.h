#pragma once
// A city's message board, two messages a page, every page as the server answers
// it. Anybody may leave a message on the board shown; on the player's own board a
// message by somebody else can be answered, deleted (one, the author's, all) and
// its author visited or blocked. The block-list view lists the blocked authors,
// six a page, to unblock one or all. The opener sets tuid before the push.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Value.h"
#include "view/FullScreenMediator.h"

class CityInfoProxy;
class UserInfoProxy;
class Page;

class LiuyanMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "LiuyanMediator";
    // The board's owner; 0 or below: the player's own.
    static inline int64_t tuid = 0;
    // The page asked for at opening and at a switch of views.
    static inline uint32_t initPage = 1;
    static constexpr int32_t MESSAGE_ROWS = 2;
    static constexpr int32_t BLOCKED_ROWS = 6;
    static constexpr int MAX_WIDTH = 60;
    // The colours of the player's own lines and of another author's name.
    static constexpr uint32_t OWN_COLOUR = 0xFF0000;
    static constexpr uint32_t NAME_COLOUR = 0x0033FF;
    // The views by the rows drawn last.
    static constexpr int32_t MESSAGES = 0;
    static constexpr int32_t BLOCK_LIST = 1;

    explicit LiuyanMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The view whose rows were drawn last.
    int32_t type() const { return type_; }
    bool ownBoard() const;

  private:
    enum class Box { None, Message, Reply };

    void onShow() override;
    void onHide() override;

    // Views.
    void startView(int32_t view, const ClipOf& clip);
    void buildMessages();
    void buildBlockList();
    void wholeTabs();
    void wirePager();
    void drawMessages(const rt::Json& reply);
    void drawMessage(int32_t row, const rt::Json& entry);
    void drawBlockList(const rt::Json& reply);
    void drawBlocked(int32_t row, const rt::Json& entry);
    void setPager(const rt::Json& reply);

    // Replies.
    void onMessageList(const rt::Json& reply);
    void onBlockList(const rt::Json& reply);
    void onSent(const rt::Json& reply);
    void onReplied(const rt::Json& reply);
    void onPageOfMessages(const rt::Json& reply);
    void onUnblocked(const rt::Json& reply);

    // Taps.
    void openBox(Box box);
    void closeBox();
    void submitBox();
    void replyTo(int32_t row);
    void visit(int32_t row);
    void openMenu(int32_t row, const std::shared_ptr<rt::DisplayObject>& button);
    void closeMenu();
    void chooseDelete(int32_t kind);
    void block(int32_t row);
    void unblock(int32_t kind, int32_t row);
    void turnPage();
    void back();

    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<Page> pager_;
    int32_t type_ = MESSAGES;
    // The view built: -1 none.
    int32_t built_ = -1;
    std::array<rt::Json, MESSAGE_ROWS> messages_{};
    std::array<rt::Json, BLOCKED_ROWS> blocked_{};
    // The page the rows show.
    uint32_t shownPage_ = 1;
    int32_t unblockKind_ = 0;
    std::shared_ptr<rt::MovieClip> box_;
    Box boxKind_ = Box::None;
    // The entry the reply box answers.
    rt::Json replyEntry_;
    std::shared_ptr<rt::MovieClip> mask_;
    std::shared_ptr<rt::MovieClip> menu_;
    rt::Json menuEntry_;
    int32_t deleteKind_ = 0;
};
