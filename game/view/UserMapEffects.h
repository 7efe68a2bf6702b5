#pragma once
// The effects both city screens play: what a mining found, the flying label with
// the amount, and the notice of a garrison's profit.
#include <memory>
#include <string>

#include "rt/Display.h"
#include "rt/Value.h"

class UserMapEffects {
  public:
    UserMapEffects() = delete;
    // Sent by the coin and label effects when their copper lands.
    static inline const std::string kCopperLanded = "tx_tqevent";

    // A mining's reply of status 0: an item's find (with `list`) or the coins,
    // then the label with the amount. The label lands (kCopperLanded at its frame
    // 2) when labelLands; the coins land at coinFrame.
    static void playMined(const std::shared_ptr<rt::DisplayObjectContainer>& city, const rt::Json& reply,
                          bool labelLands, int coinFrame);
    // The flying label: its inner clip on the reward kind's frame (a missing frame
    // is ignored), the amount in digits beside it.
    static void flyLabel(const std::shared_ptr<rt::DisplayObjectContainer>& city, const rt::Json& amount,
                         int frame, double delay, const std::string& notification = "");
    // The profit notice filled from the reply: the copper received and, with
    // withItem and an item name `dlmc`, that item's picture and name.
    static std::shared_ptr<rt::MovieClip> profitNotice(const rt::Json& reply, bool withItem);
};
