#pragma once
// The training result, over the training grounds on the layer they hand over: the
// general, the experience given, the skill learned, and a warning when the general
// now stands at its top level or at the cap of the player's level with experience
// lost to it.
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class XunLian_getExpMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "XunLian_getExpMediator";

    XunLian_getExpMediator(View layer, Json reply);

  private:
    void onShow() override;
    void drawSkill();
    void drawWarning(const Json& first);
    void close();

    Json reply_;
};
