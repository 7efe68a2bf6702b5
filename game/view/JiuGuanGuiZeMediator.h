#pragma once
// The tavern's rules, with one button that closes them.
#include <string>

#include "view/PopUpMediator.h"

class JiuGuanGuiZeMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "JiuGuanGuiZeMediator";

    explicit JiuGuanGuiZeMediator(View view = popUpLayer());

  private:
    void close();
};
