/*
 * Chooses a channel SDK by extension id and supplies the local one used when no factory is
 * registered for it. The local SDK takes its settings from channel.xml during Init and keeps them
 * in channel_, which Login and Pay then consult, so Init has to come first for the file to count.
 * Results of Init and Login travel back as XML records in status events, posted to the loop and
 * sent through sendStatus.
 */
#include "rt/ChannelSdk.h"

#include "rt/Files.h"
#include "rt/Value.h"
#include "rt/Xml.h"

namespace rt {
namespace {

// A function-local static is built on first use, so a registration made from another file's static
// initialiser still finds the map.
std::map<std::string, ChannelSdk::Factory>& factories() {
    static std::map<std::string, ChannelSdk::Factory> f;
    return f;
}

const char* flag(bool on) {
    return on ? "1" : "0";
}

// "1" and "0" set a flag; anything else leaves the default.
void readFlag(const XmlRecord& record, const char* name, bool& into) {
    const std::string* text = record.find(name);
    if (!text) return;
    if (*text == "1") into = true;
    if (*text == "0") into = false;
}

} // namespace

std::shared_ptr<ChannelSdk> ChannelSdk::create(const std::string& extensionId) {
    auto it = factories().find(extensionId);
    if (it != factories().end()) return it->second(extensionId);
    return std::make_shared<LocalChannelSdk>(extensionId);
}

// Registering an id again replaces the earlier factory; SDKs already created are unaffected.
void ChannelSdk::registerExtension(const std::string& extensionId, Factory factory) {
    factories()[extensionId] = std::move(factory);
}

void ChannelSdk::clearExtensions() {
    factories().clear();
}

void ChannelSdk::sendStatus(const std::string& code, const std::string& level) {
    dispatch(StatusEvent(code, level));
}

// Every failure is soft: a missing file, unparsable XML or an unusable field leaves the Channel
// defaults in place.
LocalChannelSdk::Channel LocalChannelSdk::readChannel() {
    Channel channel;
    auto text = readTextFile(Files::installFile("channel.xml"));
    if (!text) return channel;
    auto record = parseXmlRecord(*text);
    if (!record) return channel;
    if (const std::string* jcid = record->find("jcid")) {
        // A jcid of 2.5 equals no int, so it is ignored and the default stays.
        std::optional<double> n = parseVersion(*jcid);
        // Only a whole number within int's range names a channel.
        if (n && static_cast<double>(clampToInt(*n)) == *n) channel.jcid = clampToInt(*n);
    }
    readFlag(*record, "haslogin", channel.haslogin);
    readFlag(*record, "haspay", channel.haspay);
    readFlag(*record, "hascenter", channel.hascenter);
    if (const std::string* uid = record->find("uid"); uid && !uid->empty()) channel.uid = *uid;
    return channel;
}

// The return value says only whether the request was accepted: 0 for yes, -1 for a disabled
// feature or an unknown function.
int LocalChannelSdk::call(const std::string& function, const std::string& /*argument*/) {
    if (function == "Init") {
        channel_ = readChannel();
        XmlRecord record("root");
        record.set("code", "0");
        record.set("jcid", std::to_string(channel_.jcid));
        record.set("haslogin", flag(channel_.haslogin));
        record.set("haspay", flag(channel_.haspay));
        record.set("hascenter", flag(channel_.hascenter));
        post("SDKInit", writeXmlRecord(record));
        return 0;
    }
    if (function == "Login") {
        if (!channel_.haslogin) return -1;
        XmlRecord record("root");
        record.set("code", "0");
        record.set("jcid", std::to_string(channel_.jcid));
        record.set("uid", channel_.uid);
        post("SDKLogin", writeXmlRecord(record));
        return 0;
    }
    if (function == "Pay") return channel_.haspay ? 0 : -1;
    return -1;
}

// Records arrive on a later turn, as the native SDK's do; the handles die with us.
void LocalChannelSdk::post(std::string code, std::string level) {
    // Finished handles are dropped here, or the list would grow with every call.
    std::erase_if(pending_, [](const TaskHandle& t) { return !t.pending(); });
    pending_.push_back(Loop::instance().post(
        [this, code = std::move(code), level = std::move(level)] { sendStatus(code, level); }));
}

} // namespace rt
