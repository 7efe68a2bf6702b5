#pragma once
// A transport for tests that answers HTTP requests by hand. Linked by tests only:
// the shipped runtime knows just the transport interface (rt/Http.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rt/Http.h"
#include "rt/Loop.h"

namespace rt {

// How the fake answers a request.
struct FakeHttpReply {
    enum class Kind { Body, Error, Stall };
    Kind kind = Kind::Body;
    int status = 200;
    std::string body;
    bool lengthKnown = true; // false: progress reports the total as -1
    HttpError error;

    static FakeHttpReply text(std::string body, int status = 200) {
        FakeHttpReply r;
        r.body = std::move(body);
        r.status = status;
        return r;
    }
    static FakeHttpReply failure(HttpErrorKind kind, std::string message) {
        FakeHttpReply r;
        r.kind = Kind::Error;
        r.error = {kind, std::move(message)};
        return r;
    }
    // Never answers: the request stays pending until cancelled.
    static FakeHttpReply stall() {
        FakeHttpReply r;
        r.kind = Kind::Stall;
        return r;
    }
};

// A transport for tests: records every request and answers when told, always
// through the loop (runPending or advance delivers).
class FakeHttpTransport : public HttpTransport {
  public:
    struct Request {
        uint64_t id = 0;
        std::string url;
        std::string path; // the URL without its query
        std::vector<std::pair<std::string, std::string>> query;
        double timeoutMs = 0;
        HttpTransfer transfer; // the whole transfer, limits included
        bool answered = false;
        bool cancelled = false;
        bool stalled = false;

        bool open() const { return !answered && !cancelled; }
        // The first value of a query key, or "" when absent.
        std::string param(std::string_view key) const;
        bool has(std::string_view key) const;
    };

    // Makes a fake and installs it as the transport.
    static std::shared_ptr<FakeHttpTransport> install();

    const std::vector<Request>& requests() const { return requests_; }
    const Request* last() const { return requests_.empty() ? nullptr : &requests_.back(); }
    const Request* find(uint64_t id) const;
    std::vector<const Request*> openRequests() const;

    // Answers a request later (now, from the test's point of view: the answer is
    // posted and arrives on the next turn of the loop).
    void answer(uint64_t id, FakeHttpReply reply);
    void answerLast(FakeHttpReply reply);
    // Reports a part of the body as arrived (status 200 first), without ending the
    // request, as a slow server's reply does; total -1: the reply gives no size.
    void progress(uint64_t id, int64_t loaded, int64_t total);
    // Answers the next request as soon as it is made; queued replies are used in order.
    void answerNext(FakeHttpReply reply);
    // Called on each new request once it is recorded.
    std::function<void(const Request&)> onRequest;

    void start(const HttpTransfer& transfer) override;
    void cancel(uint64_t id) override;

  private:
    Request* findMutable(uint64_t id);
    std::vector<Request> requests_;
    std::vector<FakeHttpReply> queued_;
    std::vector<TaskHandle> deliveries_;
};

} // namespace rt
