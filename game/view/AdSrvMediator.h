#pragma once
// The server choice: the recommended server and the two the account visited most
// recently, with the way to the whole list. A tap on a server sets the game
// endpoint and announces the account there.
#include <string>

#include "view/FullScreenMediator.h"
#include "view/SrvRows.h"

class AdSrvMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "AdSrvMediator";

    explicit AdSrvMediator(View view = nullptr);

  private:
    void onShow() override;
    void onAll();
    void onBack();

    SrvRows rows_;
};
