#include "rt/Http.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace rt {

namespace {

struct Record {
    DomainId domain = 0;
    std::shared_ptr<const HttpHandlers> handlers;
    std::shared_ptr<HttpTransport> transport;
    bool statusSent = false;
};

struct State {
    std::shared_ptr<HttpTransport> transport; // declared first: outlives the records
    std::unordered_map<uint64_t, Record> records;
    uint64_t lastId = 0;
    bool dropperAdded = false;
};

State& state() {
    static State s;
    return s;
}

Record* findRecord(uint64_t id) {
    auto& records = state().records;
    auto it = records.find(id);
    return it == records.end() ? nullptr : &it->second;
}

// Takes a request out for its last callback, so that nothing reaches it again.
std::optional<Record> takeRecord(uint64_t id) {
    auto& records = state().records;
    auto it = records.find(id);
    if (it == records.end()) return std::nullopt;
    Record record = std::move(it->second);
    records.erase(it);
    return record;
}

std::string statusMessage(int status) {
    return "HTTP status " + std::to_string(status);
}

} // namespace

// HttpRequest

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this == &other) return *this;
    cancel();
    id_ = std::exchange(other.id_, 0);
    return *this;
}

void HttpRequest::cancel() {
    if (id_ == 0) return;
    const uint64_t id = std::exchange(id_, 0);
    auto record = takeRecord(id);
    if (record && record->transport) record->transport->cancel(id);
}

bool HttpRequest::pending() const {
    return id_ != 0 && findRecord(id_) != nullptr;
}

// HttpTransport reports

void HttpTransport::reportProgress(uint64_t id, int64_t loaded, int64_t total) {
    Record* record = findRecord(id);
    if (!record || !record->handlers->onProgress) return;
    auto handlers = record->handlers;
    DomainScope scope(record->domain);
    handlers->onProgress(loaded, total < 0 ? -1 : total);
}

void HttpTransport::reportStatus(uint64_t id, int status) {
    Record* record = findRecord(id);
    if (!record || record->statusSent) return;
    record->statusSent = true;
    if (!record->handlers->onStatus) return;
    auto handlers = record->handlers;
    DomainScope scope(record->domain);
    handlers->onStatus(status);
}

void HttpTransport::reportReply(uint64_t id, int status, std::string body) {
    reportStatus(id, status);
    auto record = takeRecord(id);
    if (!record) return;
    DomainScope scope(record->domain);
    const HttpHandlers& handlers = *record->handlers;
    if (status >= 400) {
        if (handlers.onError) handlers.onError({HttpErrorKind::Io, statusMessage(status)});
        return;
    }
    if (handlers.onComplete) handlers.onComplete(body);
}

void HttpTransport::reportError(uint64_t id, HttpError error) {
    reportStatus(id, 0);
    auto record = takeRecord(id);
    if (!record) return;
    DomainScope scope(record->domain);
    if (record->handlers->onError) record->handlers->onError(error);
}

// Http

HttpRequest Http::get(std::string url, HttpHandlers handlers, HttpOptions options) {
    State& s = state();
    if (!s.dropperAdded) {
        s.dropperAdded = true;
        addDomainDropper([](DomainId id) { Http::dropDomain(id); });
    }
    Record record;
    record.domain = currentDomain();
    record.handlers = std::make_shared<const HttpHandlers>(std::move(handlers));
    record.transport = s.transport ? s.transport : (s.transport = makeCurlTransport());
    const uint64_t id = ++s.lastId;
    auto transport = record.transport;
    s.records.emplace(id, std::move(record));
    transport->start({id, std::move(url), options.timeoutMs});
    return HttpRequest(id);
}

void Http::setTransport(std::shared_ptr<HttpTransport> transport) {
    state().transport = std::move(transport);
}

HttpTransport& Http::transport() {
    State& s = state();
    if (!s.transport) s.transport = makeCurlTransport();
    return *s.transport;
}

size_t Http::pendingCount() {
    return state().records.size();
}

void Http::dropDomain(DomainId id) {
    std::vector<uint64_t> doomed;
    for (auto& [requestId, record] : state().records) {
        if (record.domain == id) doomed.push_back(requestId);
    }
    for (uint64_t requestId : doomed) {
        auto record = takeRecord(requestId);
        if (record && record->transport) record->transport->cancel(requestId);
    }
}

// Query decoding

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

std::vector<std::pair<std::string, std::string>> decodeQuery(std::string_view url) {
    std::vector<std::pair<std::string, std::string>> pairs;
    const size_t question = url.find('?');
    if (question == std::string_view::npos) return pairs;
    std::string_view query = url.substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            pairs.emplace_back(percentDecode(part), "");
        } else {
            pairs.emplace_back(percentDecode(part.substr(0, eq)), percentDecode(part.substr(eq + 1)));
        }
    }
    return pairs;
}

} // namespace rt
