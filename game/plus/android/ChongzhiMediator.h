#pragma once
// The recharge screen when the channel does not pay itself: the player chooses a
// payment method and a recipient; the online method opens the payment page, a card
// method leads to the card page, whose number, password and amount are checked
// before the card recharge goes out. Its records tab leads to the records screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class ChongzhiProxy;
class SelectJinePanel;
namespace rt {
class TextField;
}

class ChongzhiMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ChongzhiMediator";
    // The method of the online payment page.
    static inline const std::string ONLINE = "ZFB";

    explicit ChongzhiMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // A card of this method with these lengths of number and password goes out
    // without the confirm panel.
    static bool acceptedAtOnce(const std::string& czfsid, size_t numberLength, size_t passwordLength);
    // "-" after every fourth character but the last: "1234567890" gives "1234-5678-90".
    static std::string splitByFour(const std::string& text);
    // All but the last four characters masked.
    static std::string maskAllButLastFour(const std::string& text);

    uint32_t selectFS = 0; // the method chosen, in the model's methods
    uint32_t selectJE = 0; // the amount chosen, in that method's amounts
    uint32_t dfid = 0;     // the recipient's role id; 0 the player
    int xianshi = 1;       // the page shown: 1 methods, 2 card

  private:
    void onShow() override;
    void initMc();
    void hookButtons();
    void xianshiMc(int page);
    void setFS(uint32_t index);
    void showMethodMarks();
    void showRecipient();

    void openMethodPicker();
    void openAmountPicker();
    void openPicker(int kind, const Json& items, uint32_t selected);
    void onPickerOk();
    void closePicker();

    void handleNextBtn();
    void handleOkBtn();
    void handleBackBtn();
    void sendCard(const std::string& number, const std::string& password);

    void openConfirm(const std::string& number, const std::string& password);
    void confirmOk();
    void closeConfirm();
    void showTip();
    void onRecharged(const Json& reply);
    void onRecipient(const Json& entry);

    const Json& method() const;
    std::vector<std::string> amounts() const;
    std::shared_ptr<rt::DisplayObjectContainer> page(const char* name) const;
    std::shared_ptr<rt::TextField> cardInput(const char* name) const;
    void emptyCardInputs();
    void showChoice(const char* page, const char* button, const std::string& text);

    std::shared_ptr<ChongzhiProxy> model_;
    Json recipient_; // the chosen player's search entry, while dfid is above 0
    std::shared_ptr<SelectJinePanel> picker_;
    rt::Listeners pickerTaps_;
    std::shared_ptr<rt::MovieClip> confirm_;
    bool waiting_ = false; // the confirm panel's recharge is out
    std::shared_ptr<rt::MovieClip> tip_;
};
