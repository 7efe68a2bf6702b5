// The HTTP plug-in: libcurl's multi interface, polled by the loop, behind
// rt::HttpTransport (see HttpPlugin.cpp).
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "HttpPlugin.h"
#include "rt/Http.h"
#include "rt/Loop.h"

namespace rt {

namespace {

// The codes listed become HttpErrorKind::Security in finish, and everything else becomes Io.
// CURLE_UNSUPPORTED_PROTOCOL stands among the TLS codes because curl gives it when a URL or a
// redirect uses a scheme outside the two that start allows.
bool isSecurityFailure(CURLcode code) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return true;
    default:
        return false;
    }
}

// A reply that began but did not arrive whole.
bool isCutReply(CURLcode code) {
    return code == CURLE_PARTIAL_FILE || code == CURLE_GOT_NOTHING || code == CURLE_WEIRD_SERVER_REPLY;
}

// A transfer enters the map in start, is moved along by poll, and leaves it when it ends or is
// cancelled. The map owns each Transfer while curl holds raw pointers into it, so release must
// come before the Transfer is destroyed.
class CurlTransport : public HttpTransport {
  public:
    CurlTransport() {
        // A function-local static, so the global set-up runs once however many transports are
        // made.
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        (void)initialised;
        multi_ = curl_multi_init();
    }

    ~CurlTransport() override {
        for (auto& [id, transfer] : transfers_)
            release(*transfer);
        transfers_.clear();
        // The poller captures this, so it must leave the loop before the members go.
        setPolling(false);
        curl_multi_cleanup(multi_);
    }

    void start(const HttpTransfer& request) override {
        // Kept on the heap so that its address holds while the pointer moves into the map: curl
        // keeps the addresses of the error buffer and of the Transfer itself.
        auto transfer = std::make_unique<Transfer>();
        transfer->id = request.id;
        CURL* easy = curl_easy_init();
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        // Keeps libcurl from using signals for its time-outs, which does not mix with threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A URL from outside must never reach files or other protocols.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransport::write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransport::header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        setLimits(easy, request);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            // The error is posted, not reported here, so the caller is not called back from inside
            // its own start.
            failLater(request.id);
            return;
        }
        transfers_.emplace(request.id, std::move(transfer));
        setPolling(true);
    }

    // An id that is not in the map is ignored, which covers transfers already finished and ones
    // that failed to start. An event poll has already gathered for the id is still delivered.
    void cancel(uint64_t id) override {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        release(*it->second);
        transfers_.erase(it);
        if (transfers_.empty()) setPolling(false);
    }

  private:
    struct Transfer {
        uint64_t id = 0;
        CURL* easy = nullptr;
        int64_t received = 0;
        // The count last sent as progress, so that a poll without new bytes sends nothing.
        int64_t reportedLoaded = -1;
        bool statusReported = false;
        // The blank line that ends the headers of the reply being read.
        bool headersEnded = false;
        char error[CURL_ERROR_SIZE] = {};
    };

    // What one poll learnt, delivered once curl is out of the way: callbacks may
    // start or cancel any transfer.
    struct Event {
        enum class Kind { Status, Progress, Reply, Error };
        Event(Kind k, uint64_t transfer, int code = 0) : kind(k), id(transfer), status(code) {}
        Kind kind;
        uint64_t id;
        int status = 0;
        int64_t loaded = 0, total = -1;
        HttpError error;
    };

    // A limit of zero or less is not passed on, which leaves curl's own default. The low-speed
    // limit needs both of its values.
    static void setLimits(CURL* easy, const HttpTransfer& request) {
        if (request.timeoutMs > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
        if (request.connectTimeoutMs > 0)
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
        if (request.lowSpeedBytesPerSecond > 0 && request.lowSpeedTimeMs > 0) {
            // curl takes whole seconds, and zero would turn the check off: 200 ms becomes 1
            // second, 3000 ms becomes 3.
            const long seconds = std::max(1L, static_cast<long>(std::ceil(request.lowSpeedTimeMs / 1000)));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                             static_cast<long>(request.lowSpeedBytesPerSecond));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
        }
    }

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        // Anything but the whole count stops the transfer at once.
        if (!receive(transfer->id, std::string_view(data, size * count))) return 0;
        // Counted only once receive has accepted the bytes; noteProgress compares this count with
        // the last one it reported. A refusal ends the transfer with a write error, which finish
        // reports as Io.
        transfer->received += static_cast<int64_t>(size * count);
        return size * count;
    }

    // At the end of each reply's headers, the length it declares is checked before
    // any of its body is read; a redirect's own body is never taken.
    static size_t header(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        // Each reply (a redirect's, a 100 Continue's, the final one) starts its own headers.
        if (line.starts_with("HTTP/")) transfer->headersEnded = false;
        // curl passes one header line per call, so the end of the headers arrives as a line
        // holding nothing but its line break.
        if (line != "\r\n" && line != "\n") return size * count;
        transfer->headersEnded = true;
        const int status = responseCode(transfer->easy);
        if (status >= 300 && status < 400) return size * count;
        // Stays -1 when no length is declared, as in a chunked reply. A declared length of 0 is
        // still passed to declareLength, though contentLength treats it as unknown.
        curl_off_t length = -1;
        curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length >= 0 && !declareLength(transfer->id, static_cast<int64_t>(length))) return 0;
        return size * count;
    }

    // The handle must leave the multi handle before it is cleaned up. The Transfer stays in the
    // map, and the caller erases it.
    void release(Transfer& transfer) {
        curl_multi_remove_handle(multi_, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    // Safe to repeat: poller_ is 0 while none is registered, and the loop's ids start at 1. Poll
    // may switch itself off through this, because the loop runs a copy of the poller.
    void setPolling(bool on) {
        if (on && poller_ == 0)
            poller_ = Loop::instance().addPoller([this](int maxWaitMs) { poll(maxWaitMs); });
        if (!on && poller_ != 0) {
            Loop::instance().removePoller(poller_);
            poller_ = 0;
        }
    }

    void failLater(uint64_t id) {
        // Handles of reports still waiting are kept; those already run are swept out here, so the
        // list does not grow with every failure.
        std::erase_if(failures_, [](const TaskHandle& h) { return !h.pending(); });
        failures_.push_back(Loop::instance().post([id] {
            reportError(id, {HttpErrorKind::Io, "the request could not be started"});
        }));
    }

    // Gives 0 until a status line has arrived, so a failed connection is reported with status 0.
    static int responseCode(CURL* easy) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return static_cast<int>(code);
    }

    static int64_t contentLength(CURL* easy) {
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return length > 0 ? static_cast<int64_t>(length) : -1;
    }

    // Status goes out once, with the first body bytes, and progress only when the count has
    // changed. Polls that see 0, 500, 500 and 900 bytes give nothing, Status and Progress 500,
    // nothing, then Progress 900. A reply without a body gets its status from the Reply event
    // instead.
    void noteProgress(Transfer& t, std::vector<Event>& events) {
        if (t.received == 0 && !t.statusReported) return;
        if (!t.statusReported) {
            t.statusReported = true;
            events.emplace_back(Event::Kind::Status, t.id, responseCode(t.easy));
        }
        const int64_t loaded = t.received;
        if (loaded == t.reportedLoaded || loaded == 0) return;
        t.reportedLoaded = loaded;
        Event e{Event::Kind::Progress, t.id};
        e.loaded = loaded;
        e.total = contentLength(t.easy);
        events.push_back(std::move(e));
    }

    // Reads the status from the easy handle, so it must run before release.
    Event finish(Transfer& t, CURLcode result) {
        const int status = responseCode(t.easy);
        // libcurl takes a reply whose headers were cut off for a whole empty one.
        if (result == CURLE_OK && !t.headersEnded) {
            Event e{Event::Kind::Error, t.id, status};
            e.error = {HttpErrorKind::Io, "the reply is not a complete HTTP response", true};
            return e;
        }
        // The body is already with Http (receive).
        if (result == CURLE_OK) return Event{Event::Kind::Reply, t.id, status};
        Event e{Event::Kind::Error, t.id, status};
        e.error.kind = isSecurityFailure(result) ? HttpErrorKind::Security : HttpErrorKind::Io;
        e.error.message = curl_easy_strerror(result);
        // curl fills the buffer only for some failures; otherwise the general text stands alone.
        if (t.error[0] != '\0') e.error.message += std::string(": ") + t.error;
        e.error.incomplete = isCutReply(result);
        return e;
    }

    void poll(int maxWaitMs) {
        // The loop's idle time is spent here: the call returns early on socket activity, or after
        // maxWaitMs at the latest.
        curl_multi_poll(multi_, nullptr, 0, maxWaitMs, nullptr);
        int running = 0;
        curl_multi_perform(multi_, &running);

        std::vector<Event> events;
        // Progress is gathered before the completions, so that a transfer ending in this poll has
        // its Status and last Progress ahead of its Reply or Error.
        for (auto& [id, transfer] : transfers_)
            noteProgress(*transfer, events);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [&](const auto& kv) { return kv.second->easy == msg->easy_handle; });
            if (it == transfers_.end()) continue;
            // The result is read before release, because removing the handle makes msg invalid.
            events.push_back(finish(*it->second, msg->data.result));
            release(*it->second);
            transfers_.erase(it);
        }
        if (transfers_.empty()) setPolling(false);
        // deliver is static and owns the events, so callbacks can change transfers_ without
        // disturbing a walk over it.
        deliver(std::move(events));
    }

    static void deliver(std::vector<Event> events) {
        for (auto& e : events) {
            switch (e.kind) {
            case Event::Kind::Status:
                reportStatus(e.id, e.status);
                break;
            case Event::Kind::Progress:
                reportProgress(e.id, e.loaded, e.total);
                break;
            case Event::Kind::Reply:
                reportReply(e.id, e.status, {});
                break;
            case Event::Kind::Error:
                // The status goes ahead of the error even if a Status event already carried it.
                reportStatus(e.id, e.status);
                reportError(e.id, std::move(e.error));
                break;
            }
        }
    }

    CURLM* multi_ = nullptr;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::vector<TaskHandle> failures_;
    int poller_ = 0;
};

} // namespace

} // namespace rt

// C linkage keeps the symbol equal to CURL_TRANSPORT_ENTRY, by which it is looked up. The caller
// owns the result; makeCurlTransport puts it in a shared_ptr.
extern "C" __attribute__((visibility("default"))) rt::HttpTransport* zantor_curl_transport() {
    // The loader casts an untyped address to this type, so a changed signature can be caught only
    // here.
    static_assert(std::is_same_v<decltype(zantor_curl_transport), rt::CurlTransportEntry>);
    return new rt::CurlTransport();
}
