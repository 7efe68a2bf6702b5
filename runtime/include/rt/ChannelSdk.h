#pragma once
// The distribution channel's SDK, a native extension outside the system, seen
// through its interface: created by extension id, called by function name with a
// text, answering with an integer at once and later with status events whose
// code names the operation ("SDKInit", "SDKLogin", ...) and whose level is a flat
// XML record (rt/Xml.h) with at least `code` ("0" success).
//
// LocalChannelSdk is the desktop stand-in (tests use FakeChannelSdk of
// rt/testing/FakeChannelSdk.h). It reads its channel from "channel.xml" in the
// install directory, a flat record such as
//   <channel><jcid>10</jcid><haslogin>1</haslogin><haspay>0</haspay>
//            <hascenter>0</hascenter><uid>player</uid></channel>
// Missing file or fields: channel 0, no own login, no payment, no user centre,
// uid "local".
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/Event.h"
#include "rt/Loop.h"

namespace rt {

class ChannelSdk : public EventDispatcher {
  public:
    explicit ChannelSdk(std::string extensionId) : extensionId_(std::move(extensionId)) {}
    ~ChannelSdk() override = default;

    const std::string& extensionId() const { return extensionId_; }

    // Calls a function of the extension ("Init", "Login", "Pay"); unknown names
    // answer -1.
    virtual int call(const std::string& function, const std::string& argument = "") = 0;

    // Creates the extension for an id: the factory registered for it, else a
    // LocalChannelSdk. Null when the extension cannot be started.
    using Factory = std::function<std::shared_ptr<ChannelSdk>(const std::string& extensionId)>;
    static std::shared_ptr<ChannelSdk> create(const std::string& extensionId);
    static void registerExtension(const std::string& extensionId, Factory factory);
    static void clearExtensions();

  protected:
    // Dispatches a status event on this extension.
    void sendStatus(const std::string& code, const std::string& level);

  private:
    std::string extensionId_;
};

// The desktop build's channel: answers "Init" with an "SDKInit" record and
// "Login" (when the channel has its own login) with an "SDKLogin" session record,
// each on the next turn of the loop.
class LocalChannelSdk : public ChannelSdk {
  public:
    struct Channel {
        int jcid = 0;
        bool haslogin = false;
        bool haspay = false;
        bool hascenter = false;
        std::string uid = "local";
    };

    explicit LocalChannelSdk(std::string extensionId) : ChannelSdk(std::move(extensionId)) {}

    int call(const std::string& function, const std::string& argument = "") override;

    // The channel as read by "Init" (defaults before it).
    const Channel& channel() const { return channel_; }
    // Reads "channel.xml" of the install directory; defaults for what is missing.
    static Channel readChannel();

  private:
    void post(std::string code, std::string level);

    Channel channel_;
    std::vector<TaskHandle> pending_;
};

} // namespace rt
