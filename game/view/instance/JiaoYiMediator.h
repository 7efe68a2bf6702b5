#pragma once
// The trade dialog: sells a count of one bag item or buys a count of one shop
// entry, the count set with plus and minus and the price shown for it.
#include <cstdint>
#include <string>

#include "view/PopUpMediator.h"

class JiaoYiMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "JiaoYiMediator";
    static constexpr int32_t SELL = 1;
    static constexpr int32_t BUY = 2;

    JiaoYiMediator(int32_t mode, Json record);

    // The unit price in buy mode.
    double dg = 0;
    int32_t count() const { return count_; }

  private:
    void onShow() override;
    void showBuyPrice();
    void step(int32_t by, const char* button);
    void showTotal();
    void confirm();
    void close();

    int32_t mode_;
    Json record_;
    int32_t count_ = 1;
};
