#include "view/stage/ArmyFood.h"

#include "GameFacade.h"
#include "lang/view/StageMediatorLang.h"
#include "model/UserInfoProxy.h"
#include "view/StageMediator.h"

void ArmyFood::tick(uint32_t seconds) {
    // Without a period (before the login is handed over, or a period of 0 minutes)
    // there is nothing to regenerate.
    if (period_ == 0 || !user_) return;
    timeSpace += seconds;
    UserInfoProxy& user = *user_;
    if (timeSpace >= period_ && user.junliang() < user.jlsx) {
        uint32_t amount = timeSpace / period_;
        if (static_cast<uint64_t>(user.junliang()) + amount > user.jlsx) amount = user.jlsx - user.junliang();
        user.setJunliang(user.junliang() + amount);
        timeSpace = 0;
        sendNotification(StageMediator::ADD_RESOURCE);
        sendNotification(GameFacade::CAOZUO_OK, StageMediatorLang::jl + "+" + std::to_string(amount));
        return;
    }
    if (user.junliang() >= user.jlsx) timeSpace = 0;
}
