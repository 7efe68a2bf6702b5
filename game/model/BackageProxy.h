#pragma once
// The bag's model: the item records, the capacity, the page the bag screen shows,
// and the cache of what is common to every item of a kind (`djid`).
#include <cstdint>
#include <memory>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class UserInfoProxy;

class BackageProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "BackageProxy";

    BackageProxy();

    const Json& list() const { return list_; }
    // Replaces the bag by copies of the records, each completed with its kind's
    // cached values; null leaves the bag as it is.
    void setList(const Json& records);
    // Caches the kind of every record whose kind is not cached yet.
    void addBaseData(const Json& records);

    int32_t gs = 0; // capacity in cells
    int32_t cp = 1; // the bag screen's page, from 1
    // Kind records by the text of their `djid`.
    Json baseData = Json::object();

    // Sum of `num` over the items of a kind `lx` and subtype `st`.
    int32_t getNumByType(double lx, double st) const;

    // Buys the materials a building's upgrade lacks, for gold ingots (city
    // "bqsjcl"); every reply ends in BUQI_CAILIAO.
    void sendBUQI_CAILIAO(int32_t buildId);
    void buqiCailiaoHandler(const Json& reply);

    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<mvc::Proxy> serverProxy;

  private:
    Json list_ = Json::array();
};
