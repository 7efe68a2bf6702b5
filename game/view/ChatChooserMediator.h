#pragma once
// The common part of the chat's recipient pickers: a pop-up of six players a page
// on the pop-up layer, built with its first usable list, paged by the server, and
// a pick sent as a notification whose body is the picked entry.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Value.h"
#include "view/PopUpMediator.h"

class UserInfoProxy;

class ChatChooserMediator : public PopUpMediator {
  public:
    static constexpr int32_t ROWS = 6;

    int32_t page() const { return page_; }
    int32_t totalPage() const { return totalpage_; }
    bool built() const { return thisMc != nullptr; }

  protected:
    ChatChooserMediator(std::string name, std::string clipClass, std::string pickName, bool hasTip);

    // The list command for a page.
    virtual void request(int32_t page) = 0;

    void onShow() override;
    // Builds the clip when absent; draws the page of a reply with status 0.
    void freshView(const rt::Json& reply);
    void initMC();
    void closeHandler();

    std::shared_ptr<UserInfoProxy> user_;

  private:
    void draw(const rt::Json& reply);
    void chooseHandler(int32_t row);
    void upHandler();
    void downHandler();

    std::string clipClass_;
    std::string pickName_;
    bool hasTip_;
    int32_t page_ = 1;
    int32_t totalpage_ = 1;
    // DicWJ: the entry each row shows (null: the row is hidden).
    std::array<rt::Json, ROWS> DicWJ_{};
};
