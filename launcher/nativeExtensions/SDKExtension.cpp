/*
 * Holds one SDK context and routes the launcher's calls through it. SDKInit creates the context
 * and hooks its status events, which are dispatched again from this object. Login and payment go
 * to the context, while the remaining calls answer with fixed values or only leave a trace. What
 * the calls note in NETLog is dropped while its debug switch is off, so SDKNetLog has to run
 * before the calls that are to be traced.
 */
#include "nativeExtensions/SDKExtension.h"

#include "rt/Xml.h"
#include "utils/NETLog.h"

namespace {

// Where the debug log goes when no address is given.
const std::string kDefaultCollector = "http://127.0.0.1:8083/netlog.php";

std::string failureRecord() {
    rt::XmlRecord record("root");
    record.set("jcid", std::to_string(SDKExtension::JCID));
    record.set("code", "-1");
    record.set("cpid", SDKExtension::EXTENSION_ID);
    record.set("message", SDKExtension::INIT_FAILED);
    return rt::writeXmlRecord(record);
}

} // namespace

SDKExtension& SDKExtension::getInstance() {
    static SDKExtension bridge;
    return bridge;
}

int SDKExtension::SDKInit() {
    // A context once created is kept, so a second SDKInit neither creates another nor adds a
    // second listener, though it calls Init again. After a failure it stays null and the next
    // SDKInit tries anew.
    if (!_extContext) {
        _extContext = rt::ChannelSdk::create(EXTENSION_ID);
        NETLog::getInstance().Id = EXTENSION_ID;
        if (!_extContext) {
            NETLog::getInstance().push("SDKInit", "failed");
            NETLog::getInstance().push("jcid", std::to_string(JCID));
            NETLog::getInstance().send();
            dispatch(rt::StatusEvent("SDKInit", failureRecord()));
            return -1;
        }
        // An event under this name that is not a StatusEvent fails the cast and is dropped.
        contextListener_ = _extContext->listen(rt::ev::STATUS, [this](rt::Event& e) {
            auto* status = dynamic_cast<rt::StatusEvent*>(&e);
            if (!status) return;
            rt::StatusEvent copy(status->code, status->level);
            dispatch(copy);
        });
    }
    NETLog::getInstance().push("SDKInit", "success");
    NETLog::getInstance().push("jcid", std::to_string(JCID));
    NETLog::getInstance().send();
    return _extContext->call("Init");
}

int SDKExtension::SDKLogin() {
    invoked("SDKLogin");
    // Without a context, before SDKInit or after it failed, the result is -1, the same value
    // SDKInit gives for its own failure.
    return _extContext ? _extContext->call("Login") : -1;
}

int SDKExtension::SDKPay(const std::string& serverinfo) {
    invoked("SDKPay");
    return _extContext ? _extContext->call("Pay", serverinfo) : -1;
}

int SDKExtension::SDKChangeCount() {
    invoked("SDKChangeCount");
    return 1;
}

void SDKExtension::SDKUserCenter() {
    invoked("SDKUserCenter");
}

bool SDKExtension::HasSDKUserCenter() {
    invoked("HasSDKUserCenter");
    return false;
}

std::string SDKExtension::SDKVersion() {
    invoked("SDKVersion");
    return VERSION_RECORD;
}

std::string SDKExtension::SDKUserServerURL() {
    invoked("SDKUserServerURL");
    return {};
}

void SDKExtension::SDKNetLog(bool isDebug, const std::string& server) {
    auto& log = NETLog::getInstance();
    log.debug = isDebug;
    log.server = server.empty() ? kDefaultCollector : server;
}

void SDKExtension::invoked(const std::string& operation) {
    NETLog::getInstance().push(operation, "invoked");
    NETLog::getInstance().send();
}
