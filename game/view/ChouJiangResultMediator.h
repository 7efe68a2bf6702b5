#pragma once
// The detail of a lottery prize that carries a description: its icon, name and
// description from the prize won (cjjg of the player record); OK leaves the
// lottery.
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class UserInfoProxy;

class ChouJiangResultMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "ChouJiangResultMediator";

    // On the pop-up layer.
    ChouJiangResultMediator();

  private:
    void onShow() override;
    void onHide() override;
    void onOk();

    std::shared_ptr<UserInfoProxy> user_;
};
