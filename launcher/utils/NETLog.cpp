#include "utils/NETLog.h"

#include "rt/Value.h"

NETLog& NETLog::getInstance() {
    static NETLog log;
    return log;
}

void NETLog::push(const std::string& key, const std::string& value) {
    if (!debug) return;
    buffer_[key] = value;
}

void NETLog::send() {
    if (!debug || server.empty()) return;
    // The runtime's client only sends GET: the pairs travel in the query either way.
    std::string url = server;
    char sep = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : buffer_) {
        url += sep + rt::encodeURIComponent(key) + "=" + rt::encodeURIComponent(value);
        sep = '&';
    }
    buffer_.clear();
    request_ = rt::Http::get(url, {});
}
