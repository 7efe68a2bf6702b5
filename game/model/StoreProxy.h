#pragma once
// The shop's catalogue: the goods of both tabs (gold ingots, copper coins), the tab
// the shop shows, and the purchase.
#include <cstdint>
#include <memory>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class UserInfoProxy;
class ServerConnectProxy;

class StoreProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "StoreProxy";

    StoreProxy();

    // Catalogue entries, empty until the first list arrives.
    Json list = Json::array();
    // The tab the shop shows: 1 gold ingots, 2 copper coins; 0 (unset) counts as 1.
    int32_t cType = 0;

    void getStoreList();
    // Buys count of the catalogue entry `wid`.
    void buyTool(const Json& wid, const Json& count);
    // Makes the tab current and gives its entries in catalogue order.
    Json getItemByType(int32_t sclx);

    void getStoreListHandler(const Json& reply);
    void buyToolHandler(const Json& reply);

    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<ServerConnectProxy> serverProxy;

  private:
    void send(Json request, const std::string& handler);
};
