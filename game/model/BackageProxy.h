#pragma once
// The bag's model: the item records (one per occupied cell), the capacity, the page
// the bag screen shows, the item last chosen there, and the cache of what is common
// to every item of a kind (`djid`). Every reply that changes the bag hands its whole
// list to setList; the only local edits are modifyAmountById's.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class UserInfoProxy;
class ServerConnectProxy;

// What the bag's enhance and forge information needs of the equipment strip
// (registered as "EquipListMediator"): the items it lists.
class EquipStripItems {
  public:
    virtual ~EquipStripItems() = default;
    virtual const Json& backageArray() const = 0;
};

class BackageProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "BackageProxy";

    BackageProxy();

    const Json& list() const { return list_; }
    // Replaces the bag by the records, each completed with its kind's cached
    // values; null (or anything that is no list) leaves the bag as it is.
    void setList(Json records);
    // Caches the kind of every record whose kind is not cached yet.
    void addBaseData(const Json& records);
    // The same for one record.
    void addBaseRecord(const Json& record);

    int32_t gs = 0; // capacity in cells
    // Cells in use; may exceed the capacity when the server says so.
    int32_t yygs() const { return static_cast<int32_t>(list_.size()); }
    int32_t cp = 1;     // the bag screen's page, from 1
    Json cid = nullptr; // `wid` of the item last chosen in the bag screen
    // Kind records by the text of their `djid`; only ever grows.
    Json baseData = Json::object();
    // Enhance and forge information by piece, and the key of the request in flight.
    Json qhCache = Json::object();
    std::string tempKey;

    // Name colour by quality 1 to 5 (entry xyd - 1); quality 0 shows black.
    static inline const std::array<uint32_t, 5> colorArr{0x000000, 0x65FF00, 0x0286FD, 0x9D3EFD, 0xFF6600};
    static uint32_t nameColour(const Json& xyd);

    // Queries; results keep the order of the bag.
    Json getEquipmentByType(const Json& slot) const;
    Json getToolsByType(const Json& lx, const Json& st) const;
    // The general cards (the tavern's refresh).
    Json getWJKList() const;
    // Sum of `num` over the items of a kind `lx` and subtype `st`.
    int32_t getNumByType(double lx, double st) const;
    int32_t getNumByDJID(const Json& djid) const;
    // The record of that bag entry, or null.
    Json getDataByGridId(const Json& wid) const;
    // The first non-zero of attack, defence, stamina, agility as label and number
    // ("攻击120"); "" when there is none.
    static std::string getEquipmentProperty(const Json& record);
    // Complete sets of a set piece's `lx` and `st` in the bag: the least count over
    // the positions 1 to `spsl`.
    int32_t getCombineStatus(const Json& record) const;

    // Puts a record into the bag (delta > 0; refused past the capacity), ordered by
    // kind, or takes the last entry of that `wid` out (delta <= 0). True when the bag
    // changed.
    bool modifyAmountById(const Json& wid, int32_t delta, const Json& record = nullptr);

    // Commands. Each sends the entry's `wid` as `djid`.
    void getBackageList();
    void kuoRong(int32_t type);
    void useTool(const Json& wid, int32_t all = 0);
    void soldTool(const Json& wid, const Json& count);
    void combineTools(const Json& wid, int32_t all = 0);
    // The information of a piece the strip lists comes from the cache when it holds
    // that icon and level.
    void getQHinfo(const Json& wid);
    void qingHuaZB(const Json& wid, int32_t hyb);
    void getDZinfo(const Json& wid);
    void duanZhaoZB(const Json& wid, int32_t hyb);
    // Buys the building's missing upgrade materials for gold ingots.
    void sendBUQI_CAILIAO(const Json& buildId);

    // Reply handlers, also registered under these names.
    void getBackageListHandler(const Json& reply);
    void kuoRongHandler(const Json& reply);
    void useToolHandler(const Json& reply);
    void soldToolHandler(const Json& reply);
    void combineToolsHandler(const Json& reply);
    void getQHinfoHandler(const Json& reply);
    void qingHuaZBHandler(const Json& reply);
    void getDZinfoHandler(const Json& reply);
    void duanZhaoZBHandler(const Json& reply);
    void buqiCailiaoHandler(const Json& reply);

    // The cache key of a piece: its icon and its enhancement level.
    static std::string infoKey(const Json& piece);

    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<ServerConnectProxy> serverProxy;

  private:
    void send(Json request, const std::string& handler);
    // Sends an information request unless the cache answers it.
    void askInfo(const Json& wid, const char* task, const char* kind, const std::string& notification,
                 const std::string& handler);
    void storeInfo(const Json& reply, const char* kind);
    // A result of an enhance or forge: the piece's kind, the bag, the wearer.
    void takeResult(const Json& reply);
    // The strip's piece of that `wid`, or null.
    Json stripPiece(const Json& wid) const;
    void alert(const std::string& msg);

    Json list_ = Json::array();
    std::string sentKey_; // the cache key of the piece last enhanced or forged
};
