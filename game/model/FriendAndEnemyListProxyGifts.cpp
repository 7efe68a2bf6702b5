// The gift to a friend, from the gift screen or from a letter that asked for it.
#include "event/ReceiveServerEvent.h"
#include "model/FriendAndEnemyListProxy.h"

void FriendAndEnemyListProxy::giveGift2friendS(const Json& tuid, int32_t clid, int32_t sltype,
                                               const Json& tradeid, const Json& xxid, uint32_t xxlx,
                                               uint32_t page) {
    send(Json{{"option", "social"},
              {"task", "setGift"},
              {"clid", clid},
              {"sltype", sltype},
              {"toplayersid", tuid},
              {"tradeid", tradeid},
              {"xxid", xxid},
              {"xxlx", xxlx},
              {"page", page}},
         "giveGift2friendH");
}

// The screens judge the reply.
void FriendAndEnemyListProxy::giveGift2friendH(const Json& reply) {
    sendNotification(ReceiveServerEvent::RECEIVE_GIVE_GIFT_TO_FRIEND, reply);
}
