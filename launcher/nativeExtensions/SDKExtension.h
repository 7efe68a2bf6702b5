#pragma once
// The bridge to the distribution channel's SDK, a native extension: it starts the
// extension, re-dispatches its status records from itself and hands the launcher's
// calls to it.
#include <memory>
#include <string>

#include "rt/ChannelSdk.h"
#include "rt/Event.h"

class SDKExtension : public rt::EventDispatcher {
  public:
    static inline const std::string EXTENSION_ID = "com.daltrix.pe.androidlibrary.PEExtension";
    // The channel number of this build, reported in the bridge's own failure record.
    static constexpr int JCID = 10;
    static inline const std::string INIT_FAILED = "SDK初始化失败，请检查网络联接";
    static inline const std::string VERSION_RECORD =
        "<root><channel>pellow</channel><version>1.12.10</version></root>";

    static SDKExtension& getInstance();

    int SDKInit();
    int SDKLogin();
    int SDKPay(const std::string& serverinfo);
    int SDKChangeCount();
    void SDKUserCenter();
    bool HasSDKUserCenter();
    std::string SDKVersion();
    std::string SDKUserServerURL();
    void SDKShowADS() {}
    void SDKNetLog(bool isDebug, const std::string& server);

    const std::shared_ptr<rt::ChannelSdk>& extContext() const { return _extContext; }

  private:
    SDKExtension() = default;
    void invoked(const std::string& operation);

    std::shared_ptr<rt::ChannelSdk> _extContext;
    rt::Listener contextListener_;
};
