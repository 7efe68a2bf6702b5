// libcurl against a real server on 127.0.0.1, driven by the real loop.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServiceTestDir.h"
#include "rt/Files.h"
#include "rt/Http.h"
#include "rt/Loop.h"
#include "support/LoopbackServer.h"

namespace {

// Reproducible test data: the same n gives the same bytes. The generator wraps at 32 bits, and the
// top byte is taken because the low bits of such a generator repeat after short periods.
std::string bytes(size_t n) {
    std::string out(n, '\0');
    uint32_t x = 12345;
    for (auto& c : out) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

// The loop and its callbacks run on the test's thread, while the route handlers run on the
// server's threads. What both sides touch is therefore either constant (big), atomic (entered,
// poured) or guarded by the mutex (release). The remaining result fields belong to the test's
// thread alone.
class HttpLoopbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The loop is one shared instance, so each test sets its clock again. Real sockets need
        // real time; with a virtual clock the timers would not follow the network.
        loop.useRealClock();
        loop.setFrameTicking(false);
        // One request per connection, so no idle kept-alive connection lingers into the next
        // request or into the shutdown.
        server.set_keep_alive_max_count(1);
        server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello 世界", "text/plain; charset=utf-8");
        });
        server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(big, "application/octet-stream");
        });
        server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            // Offsets 0, 10000 and 20000 send blocks of 'a', 'b' and 'c'; at 30000 the provider
            // ends the body. Chunked encoding announces no length in the headers.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 30000) {
                    sink.done();
                    return true;
                }
                const std::string part(10000, static_cast<char>('a' + offset / 10000));
                return sink.write(part.data(), part.size());
            });
        });
        server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The headers promise 100000 bytes but only 1000 are sent, so the client can tell that
            // the body is cut.
            res.set_content_provider(100000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false; // drops the connection mid-body
                                         const std::string part(1000, 'x');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        // Bodies without end, one declaring a huge length and one without any; each
        // counts what it managed to send.
        server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) { return pour(sink); });
        });
        server.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            // Declares 2^40 bytes, far above any limit the tests set, so the headers alone are
            // enough to refuse it.
            res.set_content_provider(size_t{1} << 40, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink& sink) { return pour(sink); });
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Tells the test that the request has reached the server, which is what it waits for
            // before it cancels.
            entered = true;
            std::unique_lock lock(mutex);
            // The predicate makes a release set before the wait count as well. Without a release
            // the handler still answers after five seconds, so it cannot block the server for
            // good.
            released.wait_for(lock, std::chrono::seconds(5), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        port = serveOnThread(server, thread);
        ASSERT_GT(port, 0);
    }

    void TearDown() override {
        {
            // A stalled handler has to be let go before the server is stopped and its thread
            // joined; otherwise the join could last until the handler's five seconds are over.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }

    // Sends one 64 KiB block per call. The write fails once the client has closed the connection,
    // and returning false then ends a body that otherwise has no end.
    bool pour(httplib::DataSink& sink) {
        static const std::string part(64 * 1024, 'z');
        if (!sink.write(part.data(), part.size())) return false;
        poured += part.size();
        return true;
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Runs the loop until a handler quits it; 99 if the safety quit came first.
    int runLoop() {
        // Five seconds bound every test that waits here, so a lost callback shows up as a wrong
        // exit code and not as a hang. The handle stays in scope until run() returns.
        auto safety = loop.setTimeout([this] { loop.quit(99); }, 5000);
        return loop.run();
    }

    // Handlers that quit the loop when the request ends.
    rt::HttpHandlers ending() {
        // The exit code tells the outcome: 0 for onComplete, 1 for onError. Results are stored in
        // the fixture before the loop quits, so a test can read them as soon as runLoop returns.
        rt::HttpHandlers h;
        h.onStatus = [this](int s) { status = s; };
        h.onProgress = [this](int64_t loaded, int64_t total) { progress.emplace_back(loaded, total); };
        h.onComplete = [this](const std::string& b) {
            body = b;
            loop.quit(0);
        };
        h.onError = [this](const rt::HttpError& e) {
            error = e;
            loop.quit(1);
        };
        return h;
    }

    rt::Loop& loop = rt::Loop::instance();
    httplib::Server server;
    std::thread thread;
    int port = 0;
    const std::string big = bytes(3 * 1024 * 1024);

    std::mutex mutex;
    std::condition_variable released;
    // Guarded by mutex; the stall handler waits for it through released.
    bool release = false;
    std::atomic<bool> entered{false};
    std::atomic<size_t> poured{0};

    // -1 means that onStatus was never called, which differs from the 0 reported when a request
    // fails without any reply.
    int status = -1;
    std::vector<std::pair<int64_t, int64_t>> progress;
    std::string body;
    std::optional<rt::HttpError> error;
};

TEST_F(HttpLoopbackTest, TextReply) {
    auto request = rt::Http::get(url("/text"), ending());
    ASSERT_EQ(runLoop(), 0);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "hello 世界");
    EXPECT_FALSE(request.pending());
}

TEST_F(HttpLoopbackTest, LargeBinaryReplyWithProgress) {
    auto request = rt::Http::get(url("/big"), ending());
    ASSERT_EQ(runLoop(), 0);
    EXPECT_EQ(body.size(), big.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two bodies of 3 MiB.
    EXPECT_TRUE(body == big);
    ASSERT_FALSE(progress.empty());
    int64_t previous = 0;
    for (const auto& [loaded, total] : progress) {
        // Strictly greater, and starting from 0: each report must bring new bytes, and an empty
        // first report would fail.
        EXPECT_GT(loaded, previous);
        EXPECT_EQ(total, static_cast<int64_t>(big.size()));
        previous = loaded;
    }
    EXPECT_EQ(progress.back().first, static_cast<int64_t>(big.size()));
}

TEST_F(HttpLoopbackTest, ChunkedReplyHasNoTotal) {
    auto request = rt::Http::get(url("/chunked"), ending());
    ASSERT_EQ(runLoop(), 0);
    // The total is -1 in every report, as no length was announced, yet the loaded count still ends
    // at the full 30000.
    EXPECT_EQ(body, std::string(10000, 'a') + std::string(10000, 'b') + std::string(10000, 'c'));
    ASSERT_FALSE(progress.empty());
    for (const auto& p : progress)
        EXPECT_EQ(p.second, -1);
    EXPECT_EQ(progress.back().first, 30000);
}

// A socket bound to a free port of 127.0.0.1, and the address it got.
int boundSocket(sockaddr_in& addr) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is zero, so the kernel picks a free one, and getsockname then writes it
    // back into addr. The caller owns the returned socket and must close it.
    EXPECT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    return sock;
}

std::string urlOf(const sockaddr_in& addr) {
    // sin_port is in network byte order and has to be swapped before it is printed.
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

TEST_F(HttpLoopbackTest, RefusedConnectionIsAnIoError) {
    // A bound socket that never listens: nothing can take its port meanwhile.
    sockaddr_in addr;
    const int sock = boundSocket(addr);
    const std::string target = urlOf(addr);

    auto request = rt::Http::get(target, ending());
    // The code is kept and checked after the close, so a failing assertion does not leak the
    // socket.
    const int code = runLoop();
    ::close(sock);
    ASSERT_EQ(code, 1);
    EXPECT_EQ(error->kind, rt::HttpErrorKind::Io);
    EXPECT_FALSE(error->message.empty());
    // The status callback still comes, with 0, because no HTTP reply was received.
    EXPECT_EQ(status, 0);
}

TEST_F(HttpLoopbackTest, OnlyHttpSchemesAreFetched) {
    auto request = rt::Http::get("file:///etc/hostname", ending());
    ASSERT_EQ(runLoop(), 1);
    // The scheme is refused as a Security error, not tried and reported as Io, and nothing of the
    // file reaches the body.
    EXPECT_EQ(error->kind, rt::HttpErrorKind::Security);
    EXPECT_TRUE(body.empty());
}

TEST_F(HttpLoopbackTest, ErrorStatusIsReportedThenAnIoError) {
    auto request = rt::Http::get(url("/missing"), ending());
    ASSERT_EQ(runLoop(), 1);
    // The body "no" does arrive from the server, but a 404 ends in onError and not in onComplete.
    EXPECT_EQ(status, 404);
    EXPECT_EQ(error->kind, rt::HttpErrorKind::Io);
}

TEST_F(HttpLoopbackTest, ConnectionClosedMidBodyIsAnIoError) {
    auto request = rt::Http::get(url("/cut"), ending());
    ASSERT_EQ(runLoop(), 1);
    EXPECT_EQ(error->kind, rt::HttpErrorKind::Io);
    // The headers arrived whole, so 200 was reported before the body broke off. The 1000 bytes
    // received are not handed over as a body.
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(body.empty());
}

// A server on a raw socket that answers each connection with the next of its
// replies, byte for byte, and closes it.
class RawReplies {
  public:
    explicit RawReplies(std::vector<std::string> replies) : replies_(std::move(replies)) {
        // The socket must be listening before the thread starts, since the thread calls accept on
        // it at once. Clients can connect from then on and wait in the queue.
        listener_ = boundSocket(addr_);
        ::listen(listener_, 4);
        thread_ = std::thread([this] {
            for (const auto& reply : replies_) {
                const int client = ::accept(listener_, nullptr, nullptr);
                // The destructor's shutdown makes a waiting accept fail, which ends the thread
                // even when some replies were never asked for.
                if (client < 0) return;
                // The request is read but not looked at. Closing a socket with unread data can
                // reset the connection and lose the reply on its way; MSG_NOSIGNAL keeps a client
                // that has already gone from raising SIGPIPE.
                char request[4096];
                (void)::recv(client, request, sizeof request, 0);
                (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::shutdown(client, SHUT_RDWR);
                ::close(client);
            }
        });
    }
    // Shutdown comes first, as it wakes an accept that is blocked; joining before it could wait
    // for ever.
    ~RawReplies() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string url() const { return urlOf(addr_); }

  private:
    std::vector<std::string> replies_;
    sockaddr_in addr_{};
    int listener_ = -1;
    std::thread thread_;
};

// libcurl takes a reply cut in its headers for a whole one with an empty body; a
// reply cut anywhere is a failure that says it is incomplete, and one whose body
// ends with the connection, as HTTP allows, is whole.
TEST_F(HttpLoopbackTest, AReplyCutOffIsAnIncompleteFailure) {
    struct Case {
        const char* name;
        std::string reply;
        bool incomplete;
    };
    // The cuts move through the reply: the status line, a header, the end of the headers, a body
    // with 3 of its 10 bytes, a chunk with 2 of its 5. The last case gives neither a length nor
    // chunks, so the close is its proper end.
    const Case cases[] = {
        {"cut in a header", "HTTP/1.1 200 OK\r\nContent-Le", true},
        {"no end of headers", "HTTP/1.1 200 OK\r\n", true},
        {"cut status line", "HTTP/1.", true},
        {"body shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true},
        {"cut chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true},
        {"body to the close", "HTTP/1.1 200 OK\r\n\r\nabc", false},
    };
    // The server hands out replies by connection, so this order must match the loop below, with
    // exactly one connection per case.
    std::vector<std::string> replies;
    for (const auto& c : cases)
        replies.push_back(c.reply);
    RawReplies server(replies);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's fields outlive one request; without the reset, a case could pass on the
        // result of the case before it.
        error.reset();
        body.clear();
        auto request = rt::Http::get(server.url(), ending());
        const int code = runLoop();
        if (!c.incomplete) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(body, "abc");
            continue;
        }
        ASSERT_EQ(code, 1);
        EXPECT_EQ(error->kind, rt::HttpErrorKind::Io);
        // The incomplete flag is what sets a cut reply apart from other Io errors such as a
        // refused connection.
        EXPECT_TRUE(error->incomplete) << error->message;
        EXPECT_TRUE(body.empty());
    }
}

TEST_F(HttpLoopbackTest, StalledServerKeepsTheRequestPendingUntilCancelled) {
    auto request = rt::Http::get(url("/stall"), ending());
    bool wasPending = false;
    // Declared outside the callback that sets it, so the handle lives until the loop has ended.
    rt::TaskHandle after;
    // Polls every 2 ms until the server has the request. Cancelling earlier might only test a
    // request that was never sent.
    rt::TaskHandle watch = loop.setInterval(
        [&] {
            if (!entered) return;
            // Stops the polling from within its own callback, so the cancel and the release happen
            // once.
            watch.reset();
            wasPending = request.pending();
            request.cancel();
            {
                std::lock_guard lock(mutex);
                // Released after the cancel, so the server really sends "late" and the test shows
                // that it is ignored.
                release = true;
            }
            released.notify_all();
            // Time for a reply to come back, were it still wanted.
            after = loop.setTimeout([&] { loop.quit(2); }, 50);
        },
        2);
    // Code 2 comes only from the timer above; 0 or 1 would mean that a handler of the cancelled
    // request ran.
    ASSERT_EQ(runLoop(), 2);
    EXPECT_TRUE(wasPending);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(body.empty());
    EXPECT_FALSE(error.has_value());
}

TEST_F(HttpLoopbackTest, AskedForTimeOutEndsAStalledRequest) {
    // 100 ms is far below the five seconds of both the stalled handler and the safety quit, so the
    // time-out is what ends the loop with 1.
    auto request = rt::Http::get(url("/stall"), ending(), {.timeoutMs = 100});
    ASSERT_EQ(runLoop(), 1);
    EXPECT_EQ(error->kind, rt::HttpErrorKind::Io);
}

TEST_F(HttpLoopbackTest, RequestCancelledByAnotherRequestsCallbackNeverCallsBack) {
    // Both handles exist before either handler is made, since each handler refers to the other
    // request. The callbacks run only once the loop does, when both have been assigned.
    rt::HttpRequest first, second;
    int completions = 0;
    rt::TaskHandle after;
    auto handlers = [&](rt::HttpRequest& other) {
        rt::HttpHandlers h;
        h.onComplete = [&](const std::string&) {
            ++completions;
            other.cancel();
            // The loop goes on for 50 ms after the first completion, so a second one would have
            // time to arrive and be counted.
            after = loop.setTimeout([&] { loop.quit(0); }, 50);
        };
        h.onError = [&](const rt::HttpError&) { loop.quit(1); };
        return h;
    };
    first = rt::Http::get(url("/text"), handlers(second));
    second = rt::Http::get(url("/text"), handlers(first));
    ASSERT_EQ(runLoop(), 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(HttpLoopbackTest, ABodyOverItsLimitIsStoppedAtOnce) {
    struct Case {
        const char* path;
        bool declared; // the reply gives its (huge) length in its headers
    };
    // With 1 MiB allowed, the endless body has to be stopped by counting what arrives, and the
    // huge one by its Content-Length.
    for (const Case c : {Case{"/endless", false}, Case{"/huge", true}}) {
        SCOPED_TRACE(c.path);
        error.reset();
        progress.clear();
        auto request = rt::Http::get(url(c.path), ending(), {.maxBodyBytes = 1024 * 1024});
        ASSERT_EQ(runLoop(), 1);
        EXPECT_EQ(error->kind, rt::HttpErrorKind::Io);
        EXPECT_EQ(error->message, "the reply is larger than 1048576 bytes");
        for (const auto& [loaded, total] : progress)
            EXPECT_LE(loaded, 1024 * 1024);
        if (c.declared) {
            EXPECT_TRUE(progress.empty()) << "the declared length is refused before the body";
        }
    }
}

TEST_F(HttpLoopbackTest, ABodyWithinItsLimitGoesToItsFile) {
    ServiceTestDir dir;
    const auto file = dir.path / "body.bin";
    // The limit equals the body's size of 3145728 bytes, so this also shows that a body of exactly
    // the limit is accepted.
    rt::HttpOptions options{.maxBodyBytes = static_cast<int64_t>(big.size()), .bodyFile = file};
    auto request = rt::Http::get(url("/big"), ending(), options);
    ASSERT_EQ(runLoop(), 0);
    EXPECT_TRUE(body.empty()) << "the body is not held in memory as well";
    auto written = rt::readFile(file);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_TRUE(std::string(written->begin(), written->end()) == big);

    // The parent directory is missing and is not created for a body file. The failure has the kind
    // File, which separates a local problem from one of the network.
    auto blocked = rt::Http::get(url("/text"), ending(), {.bodyFile = dir.path / "missing" / "body.bin"});
    ASSERT_EQ(runLoop(), 1);
    EXPECT_EQ(error->kind, rt::HttpErrorKind::File);
    EXPECT_NE(error->message.find("No such file or directory"), std::string::npos) << error->message;
}

TEST_F(HttpLoopbackTest, TheLowSpeedLimitEndsAServerThatStalls) {
    const auto started = std::chrono::steady_clock::now();
    auto request =
        rt::Http::get(url("/stall"), ending(), {.lowSpeedBytesPerSecond = 1, .lowSpeedTimeMs = 1000});
    ASSERT_EQ(runLoop(), 1);
    // The request had reached its handler, so it was the transfer that stalled and not the
    // connection.
    EXPECT_TRUE(entered);
    EXPECT_EQ(error->kind, rt::HttpErrorKind::Io);
    // Four seconds lie below the five after which the handler would answer by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST_F(HttpLoopbackTest, TheConnectTimeOutEndsAConnectionNeverAccepted) {
    // A listener whose queue is already full: the kernel drops the next handshake.
    sockaddr_in addr;
    const int listener = boundSocket(addr);
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> queued;
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hang the test
        // here. The results are not needed: the sockets only have to take up the places in the
        // queue.
        queued.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        ::connect(queued.back(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    auto request = rt::Http::get(urlOf(addr), ending(), {.connectTimeoutMs = 200});
    // The queued sockets must stay open until the loop has ended; they are closed before the
    // assertions, so a failure leaks none.
    const int code = runLoop();
    for (int fd : queued)
        ::close(fd);
    ::close(listener);
    ASSERT_EQ(code, 1);
    EXPECT_EQ(error->kind, rt::HttpErrorKind::Io);
    EXPECT_NE(error->message.find("Timeout"), std::string::npos) << error->message;
}

} // namespace
