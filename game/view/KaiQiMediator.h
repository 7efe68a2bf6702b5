#pragma once
// The chapter-unlock pop-up: the stage key that opens a chapter, with the button
// that uses one when the player may open the chapter now, or only a close button.
#include <cstdint>
#include <string>

#include "view/PopUpMediator.h"

class KaiQiMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "KaiQiMediator";

    // Set by the campaign screen before it registers the pop-up: the chapter whose
    // key is shown, and whether the open button is offered (false again once the
    // pop-up goes).
    static inline int32_t gk = 1;
    static inline bool kq = false;

    KaiQiMediator();

  private:
    void onShow() override;
    void onHide() override;
    void showKey();
    void open();
};
