#pragma once
// The tavern's refresh choice: silver notes, gold ingots or a general card. A
// choice answers the tavern with ALERT_OK "sxjl" and the kind ("0", "1", "2") as
// the type, then the pop-up closes; cancel only closes it.
#include <string>

#include "view/PopUpMediator.h"

class RefreshWJMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "RefreshWJMediator";

    explicit RefreshWJMediator(View view = popUpLayer());

  private:
    void onShow() override;
    void choose(const std::string& kind);
    void cancel();
};
