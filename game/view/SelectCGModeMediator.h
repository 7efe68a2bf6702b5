#pragma once
// The difficulty pop-up of the campaign: six difficulty buttons, the shown one
// marked, those above the highest open one marked closed. A tap on a difficulty
// reports it with SELECT_MODE; one that may be shown closes the pop-up, a closed
// one raises the notice of what opens it and leaves the pop-up up.
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class BackageProxy;
class ChuangGuanProxy;

class SelectCGModeMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "SelectCGModeMediator";
    static constexpr int DIFFICULTIES = 6;

    // With the difficulty the campaign screen shows (at least 1).
    explicit SelectCGModeMediator(int difficulty = 1);

  private:
    void onShow() override;
    void mark(int difficulty);
    void choose(int difficulty);
    bool mayShow(int difficulty) const;

    int difficulty_;
    std::shared_ptr<ChuangGuanProxy> model_;
    std::shared_ptr<BackageProxy> bag_;
};
