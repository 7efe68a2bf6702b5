#pragma once
// The seat ladder's model: the seven "rank" commands (the ladder, a seat's detail,
// a challenge, a seat's hero board, a hero-board replay, the rules figures and the
// war-merit log), the player's seat and war merit copied from their replies, and
// the constant seat table every ladder screen reads.
#include <memory>
#include <string>

#include "lang/model/ZuoCiProxyLang.h"
#include "mvc/Mvc.h"

class ServerConnectProxy;
class UserInfoProxy;

class ZuoCiProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "ZuoCiProxy";

    ZuoCiProxy();

    // The 108 seats, row seat - 1: [seat, war merit needed, portrait class, star
    // title, nickname, hero's name, troop type, biography].
    static inline const rt::Json& zuociInfo = ZuoCiProxyLang::lang2;

    // Commands, by the handler that takes their reply.
    void getZCInfo();
    void getZCDetail(int64_t zc);
    void getZCFight(int64_t zc, int64_t hyp = 0);
    void getZuociHeroListS(int64_t zc, int64_t lx);
    void getZuociReplayS(int64_t zc, int64_t lx, int64_t mc, const rt::Json& tzid);
    void getZuociTips();
    void getZuociRizhi(int64_t page = 1);

    void zuociHandler(const rt::Json& reply);
    void zuociDetailHandler(const rt::Json& reply);
    void zuociFightHandler(const rt::Json& reply);
    void getZuociHeroListH(const rt::Json& reply);
    void getZuociReplayH(const rt::Json& reply);
    void getZuociTipsHandler(const rt::Json& reply);
    void getZuociRizhiHandler(const rt::Json& reply);

    std::shared_ptr<ServerConnectProxy> serverProxy;
    std::shared_ptr<UserInfoProxy> userProxy;

  private:
    // Sends the command of that task with the fields, in the order given.
    void send(const char* task, rt::Json fields);
    // The player's seat and merit (and silver notes), each when the reply has it.
    void copySeat(const rt::Json& reply, bool notes = false);
};
