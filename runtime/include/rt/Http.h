#pragma once
// HTTP GET requests, driven by the loop (no threads). A request is a handle:
// destroying or cancelling it means none of its callbacks ever runs again. Every
// callback runs from the loop (never on the caller's stack) inside the domain that
// was current when the request was made; dropping that domain cancels it.
//
// The transfer itself is a transport's job: libcurl by default, or a fake that a
// test installs with Http::setTransport and answers by hand (rt/testing/FakeHttp.h).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rt/Domain.h"
#include "rt/Loop.h"

namespace rt {

enum class HttpErrorKind {
    Io,       // connection refused or lost, a broken body, an HTTP error status, a time-out or
              // limit asked for, a body larger than allowed
    Security, // TLS failures, a scheme that is not http or https
    File,     // the body file asked for could not be written
};

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::Io;
    std::string message;
    // The reply was no whole HTTP response: its headers or its body were cut off.
    bool incomplete = false;
};

// What a caller hears of one request: the status once a reply begins, progress any
// number of times, then either the body or an error. The status is reported exactly
// once, always before the end.
struct HttpHandlers {
    // Bytes received so far and the total size; total is -1 when the reply gives none.
    std::function<void(int64_t loaded, int64_t total)> onProgress;
    // The HTTP status of the reply, or 0 when no reply came.
    std::function<void(int status)> onStatus;
    // The whole body as bytes (text replies are UTF-8 as sent).
    std::function<void(const std::string& body)> onComplete;
    // A reply with status 400 or above ends here too, after onStatus.
    std::function<void(const HttpError& error)> onError;
};

// Limits and the body's destination. Every limit ends the request as an Io error;
// 0 leaves it off.
struct HttpOptions {
    // Gives up after this long; 0: wait for as long as the reply takes.
    double timeoutMs = 0;
    // Gives up when no connection is made within this long.
    double connectTimeoutMs = 0;
    // Gives up when fewer than lowSpeedBytesPerSecond arrive, on average, over
    // lowSpeedTimeMs (counted in whole seconds, at least one); the wait for the
    // reply counts as well, so a server that stalls at any point is left.
    int64_t lowSpeedBytesPerSecond = 0;
    double lowSpeedTimeMs = 0;
    // The largest body taken: a reply that declares a longer one is refused before
    // its body is read, one that sends more is stopped as soon as it passes.
    int64_t maxBodyBytes = 0;
    // When set, the body goes to this file (created or replaced) as it arrives
    // instead of into memory, and onComplete is handed "" once the file is
    // complete. The caller owns the file, whatever the outcome.
    std::filesystem::path bodyFile{};
};

class HttpRequest {
  public:
    HttpRequest() = default;
    explicit HttpRequest(uint64_t id) : id_(id) {}
    HttpRequest(HttpRequest&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest() { cancel(); }

    void cancel();
    // True until the request has ended (body or error) or was cancelled.
    bool pending() const;
    uint64_t id() const { return id_; }

  private:
    uint64_t id_ = 0;
};

// One transfer a transport is asked to make, with the limits it enforces itself.
// The body's size and file are Http's own (see receive).
struct HttpTransfer {
    uint64_t id = 0;
    std::string url;
    double timeoutMs = 0;
    double connectTimeoutMs = 0;
    int64_t lowSpeedBytesPerSecond = 0;
    double lowSpeedTimeMs = 0;
    // For a transport that can refuse a declared length early (declareLength).
    int64_t maxBodyBytes = 0;
};

class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    // Starts the transfer; its outcome is reported later, from the loop.
    virtual void start(const HttpTransfer& transfer) = 0;
    // Stops the transfer; nothing of it is reported after this.
    virtual void cancel(uint64_t id) = 0;

  protected:
    // Reports on a transfer; those on one that was cancelled or has ended are
    // ignored, so a transport may report whatever it has.
    static void reportProgress(uint64_t id, int64_t loaded, int64_t total);
    static void reportStatus(uint64_t id, int status);
    // Ends the transfer with a reply (its status is reported first if it was not).
    // `body` is added to what receive() took, so a transport may hand either.
    static void reportReply(uint64_t id, int status, std::string body);
    // Ends the transfer with a failure (status 0 is reported first if none was).
    // When receive() or declareLength() refused the body, that reason is reported
    // instead of the transport's own.
    static void reportError(uint64_t id, HttpError error);

    // Called as the body arrives, outside any caller's code, so a transport may
    // call them in the middle of its work. False: the transfer must stop at once
    // (the body passed its limit or its file cannot be written) and end with
    // reportError.
    static bool receive(uint64_t id, std::string_view data);
    // The length a reply declares, once its headers are in.
    static bool declareLength(uint64_t id, int64_t length);
};

class Http {
  public:
    [[nodiscard]] static HttpRequest get(std::string url, HttpHandlers handlers, HttpOptions options = {});
    // Installs the transport for requests made from now on; nullptr: back to libcurl.
    static void setTransport(std::shared_ptr<HttpTransport> transport);
    static HttpTransport& transport();
    // Requests not yet ended nor cancelled.
    static size_t pendingCount();
    // Cancels every request of a domain (module unload).
    static void dropDomain(DomainId id);
};

// The default transport: libcurl's multi interface, polled by the loop.
std::shared_ptr<HttpTransport> makeCurlTransport();

// Splits a URL's query ("a=1&b=x%20y") into decoded keys and values, in order.
std::vector<std::pair<std::string, std::string>> decodeQuery(std::string_view url);

} // namespace rt
