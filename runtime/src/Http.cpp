/*
 * Keeps one record per unfinished request in a shared table and links the transport, which reports
 * by request id, to the caller's handlers. Http::get stores the record and starts the transfer;
 * the transport then reports status, progress and body pieces, and ends with reportReply or
 * reportError. Those two, cancel and dropDomain take the record out, so later reports for that id
 * find nothing. Separately, decodeQuery splits a URL's query into decoded pairs.
 */
#include "rt/Http.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rt {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Where a request's body goes: memory or its file, within its limit.
struct Body {
    int64_t maxBytes = 0;
    std::filesystem::path file;
    FilePtr out;
    std::string memory;
    int64_t taken = 0;
    // Why the body was refused; reported in place of the transport's end.
    std::optional<HttpError> refusal;
};

// handlers is shared so that a callback that cancels its own request doesn't destroy the function
// it is running in. transport is the one that started the request, so the cancel reaches it even
// after setTransport has put another in place.
struct Record {
    DomainId domain = 0;
    std::shared_ptr<const HttpHandlers> handlers;
    std::shared_ptr<HttpTransport> transport;
    bool statusSent = false;
    Body body;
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

// The pointer lasts until the record is erased, which a callback may cause, so look the id up
// again after running one.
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

HttpError tooLarge(int64_t maxBytes) {
    return {HttpErrorKind::Io, "the reply is larger than " + std::to_string(maxBytes) + " bytes"};
}

HttpError fileFailure(const Body& body, int error) {
    return {HttpErrorKind::File, body.file.string() + ": " + std::strerror(error)};
}

// Keeps the first reason, closes the file and returns false for the caller to pass on.
bool refuse(Body& body, HttpError error) {
    if (!body.refusal) body.refusal = std::move(error);
    body.out.reset();
    return false;
}

bool take(Body& body, std::string_view data) {
    if (body.refusal) return false;
    // A piece that would cross the limit is refused whole: with maxBytes 100 and 90 taken, 10 more
    // bytes fit and 11 do not. Zero or less means no limit.
    if (body.maxBytes > 0 && body.taken + static_cast<int64_t>(data.size()) > body.maxBytes)
        return refuse(body, tooLarge(body.maxBytes));
    body.taken += static_cast<int64_t>(data.size());
    if (body.file.empty()) {
        body.memory.append(data);
        return true;
    }
    if (!body.out) {
        body.out.reset(std::fopen(body.file.c_str(), "wb"));
        if (!body.out) return refuse(body, fileFailure(body, errno));
    }
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), body.out.get()) != data.size())
        return refuse(body, fileFailure(body, errno));
    return true;
}

// The body once the reply is complete: its file closed, or the reason it failed.
std::optional<HttpError> finishBody(Body& body) {
    if (body.refusal) return body.refusal;
    if (body.file.empty()) return std::nullopt;
    if (!take(body, {})) return body.refusal; // an empty body still makes its file
    // fwrite may only fill a buffer, so a full disk can first show at fflush or fclose, and both
    // are checked. release keeps FilePtr from closing the file again.
    std::FILE* f = body.out.release();
    if (std::fflush(f) != 0 || std::ferror(f)) {
        const int error = errno;
        std::fclose(f);
        return fileFailure(body, error);
    }
    if (std::fclose(f) != 0) return fileFailure(body, errno);
    return std::nullopt;
}

} // namespace

// HttpRequest

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this == &other) return *this;
    // The request this handle held is cancelled before it takes over the other id. The other
    // handle is left at 0, so it can no longer cancel that request.
    cancel();
    id_ = std::exchange(other.id_, 0);
    return *this;
}

void HttpRequest::cancel() {
    if (id_ == 0) return;
    // The id is cleared and the record removed before the transport is told, so a report made from
    // inside its cancel reaches no handler.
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
    // This copy keeps the handlers alive if onProgress cancels the request and so erases the
    // record.
    auto handlers = record->handlers;
    DomainScope scope(record->domain);
    handlers->onProgress(loaded, total < 0 ? -1 : total);
}

void HttpTransport::reportStatus(uint64_t id, int status) {
    Record* record = findRecord(id);
    if (!record || record->statusSent) return;
    // Set before the callback, so the handler gets at most one status even if onStatus leads to
    // another report.
    record->statusSent = true;
    if (!record->handlers->onStatus) return;
    auto handlers = record->handlers;
    DomainScope scope(record->domain);
    handlers->onStatus(status);
}

void HttpTransport::reportReply(uint64_t id, int status, std::string body) {
    reportStatus(id, status);
    // Looked up afresh because onStatus may have cancelled the request. This text follows the
    // pieces already received and counts towards the same limit.
    if (Record* open = findRecord(id); open && !body.empty()) take(open->body, body);
    auto record = takeRecord(id);
    if (!record) return;
    DomainScope scope(record->domain);
    const HttpHandlers& handlers = *record->handlers;
    // Checked before finishBody, so a status of 400 or more is reported as such even if the body
    // was refused.
    if (status >= 400) {
        if (handlers.onError) handlers.onError({HttpErrorKind::Io, statusMessage(status)});
        return;
    }
    if (auto failure = finishBody(record->body)) {
        if (handlers.onError) handlers.onError(*failure);
        return;
    }
    // memory is empty here when the body went to a file.
    if (handlers.onComplete) handlers.onComplete(record->body.memory);
}

void HttpTransport::reportError(uint64_t id, HttpError error) {
    // If no status has been reported yet, onStatus gets 0 before onError runs.
    reportStatus(id, 0);
    auto record = takeRecord(id);
    if (!record) return;
    DomainScope scope(record->domain);
    if (record->body.refusal) error = *record->body.refusal;
    if (record->handlers->onError) record->handlers->onError(error);
}

// False means that the request is gone or its body was refused, so further pieces would be dropped
// too.
bool HttpTransport::receive(uint64_t id, std::string_view data) {
    Record* record = findRecord(id);
    return record && take(record->body, data);
}

// Refuses an oversized reply before its body arrives: with a limit of 1000, a declared 5000 fails
// here. A length that passes is not relied on, as take still counts the bytes.
bool HttpTransport::declareLength(uint64_t id, int64_t length) {
    Record* record = findRecord(id);
    if (!record) return false;
    Body& body = record->body;
    if (body.maxBytes > 0 && length > body.maxBytes) return refuse(body, tooLarge(body.maxBytes));
    return true;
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
    record.body.maxBytes = options.maxBodyBytes;
    record.body.file = options.bodyFile;
    // Ids start at 1, which leaves 0 to mean a handle without a request.
    const uint64_t id = ++s.lastId;
    auto transport = record.transport;
    // The record must be in the table before start, so that a report made from inside start finds
    // it. The local transport pointer is needed because record is moved from here.
    s.records.emplace(id, std::move(record));
    HttpTransfer transfer;
    transfer.id = id;
    transfer.url = std::move(url);
    transfer.timeoutMs = options.timeoutMs;
    transfer.connectTimeoutMs = options.connectTimeoutMs;
    transfer.lowSpeedBytesPerSecond = options.lowSpeedBytesPerSecond;
    transfer.lowSpeedTimeMs = options.lowSpeedTimeMs;
    transfer.maxBodyBytes = options.maxBodyBytes;
    transport->start(transfer);
    return HttpRequest(id);
}

// Unfinished requests keep the transport they started with. After a null one, the next get or
// transport call makes the curl transport.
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
    // Ids are collected first, since erasing records inside the loop over the table would break
    // its iteration. Handlers are not told of the cancel.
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
        // Decodes only when two hex digits follow: "%41" gives 4 * 16 + 1 = 65, the letter A,
        // while a lone "%" or "%zz" is copied as it stands.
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

// Splits before decoding, so an encoded & or = stays inside its value: "/p?a=1&b&c=x%3Dy#top"
// gives a with 1, b with an empty value and c with x=y. Order and repeated names are kept, and
// empty parts are skipped.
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
