#pragma once
// The war-merit log: the fights that won or cost the player war merit, three
// entries a page as the seat-ladder model brings them, each with its day, time and
// text, and for most kinds a visit to the other player's city. A visit stores the
// page, so the way back opens on it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Value.h"
#include "view/FullScreenMediator.h"

class ZuoCiProxy;

class ZhangGongRizhiMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZhangGongRizhiMediator";
    static constexpr int32_t ROWS = 3;
    // The other player's name in the entries' texts.
    static constexpr uint32_t NAME_COLOUR = 255;

    explicit ZhangGongRizhiMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // An entry's text as HTML: its kind's template with the name escaped and
    // coloured; "" for a kind without one.
    static std::string messageOf(const rt::Json& entry);
    // Entries of these kinds name nobody to visit.
    static bool visitable(int32_t kind);

    int32_t page() const { return page_; }
    int32_t totalPage() const { return totalpage_; }

  private:
    void onShow() override;
    void build();
    void onPageReply(const rt::Json& reply);
    void draw(const rt::Json& reply);
    void fillRow(int32_t row, const rt::Json& entry);
    void ask(int32_t page);
    void visit(int32_t row);

    std::shared_ptr<ZuoCiProxy> zuoci_;
    int32_t page_ = 1;
    int32_t totalpage_ = 1;
    bool built_ = false;
    std::array<rt::Json, ROWS> entries_{};
};
