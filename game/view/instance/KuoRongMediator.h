#pragma once
// The bag's expansion pop-up: one more cell for gold ingots or for an expansion item.
#include <string>

#include "view/PopUpMediator.h"

class KuoRongMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "KuoRongMediator";

    KuoRongMediator();

  private:
    void onShow() override;
    void expand(int32_t type, const char* button);
    void close();
};
