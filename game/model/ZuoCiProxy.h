#pragma once
// The seat ladder's model. Here are its seat table, for the profile and the ladder
// list, and the ladder's state command; its other commands come with the ladder's
// own screens.
#include <memory>
#include <string>

#include "mvc/Mvc.h"

class ServerConnectProxy;
class UserInfoProxy;

class ZuoCiProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "ZuoCiProxy";

    ZuoCiProxy();

    // The 108 seats, row seat - 1: [seat, war merit needed, portrait class, star
    // title, nickname, hero's name, troop type, biography].
    static inline rt::Json zuociInfo = rt::Json::array();

    // The player's seat and war merit ("rank", "qqzcxx"); the answer copies both into
    // the player record and goes out as RECEIVE_ZUOCI.
    void getZCInfo();
    void zuociHandler(const rt::Json& reply);

    std::shared_ptr<ServerConnectProxy> serverProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
};
