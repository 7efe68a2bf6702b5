/*
 * Checks the rules of HTTP requests without a network, using a fake transport and a virtual clock.
 * Http::get hands each request to the fake, the test gives it an answer, and the callbacks come
 * only when the loop is run. The handlers write each callback as a line in a log, so comparing the
 * log checks the content, the order and the absence of callbacks at once. The last test takes the
 * fake away to see how requests end when there is no HTTP library to load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestDir.h"
#include "rt/Domain.h"
#include "rt/Http.h"
#include "rt/Loop.h"
#include "rt/Plugins.h"
#include "rt/testing/FakeHttp.h"

namespace {

class HttpTest : public ::testing::Test {
  protected:
    // Every test starts with a newly installed fake, so recorded requests and queued answers do
    // not carry over. The loop is a shared instance and has to be put on the virtual clock each
    // time.
    void SetUp() override {
        loop.useVirtualClock();
        loop.setFrameTicking(false);
        fake = rt::FakeHttpTransport::install();
    }

    // Handlers that log every callback as one line.
    rt::HttpHandlers logging(const std::string& name = "") {
        // The name is copied into each handler and put before its lines, so that tests with
        // several requests can tell them apart in one log.
        rt::HttpHandlers h;
        h.onStatus = [this, name](int status) { log.push_back(name + "status " + std::to_string(status)); };
        h.onProgress = [this, name](int64_t loaded, int64_t total) {
            log.push_back(name + "progress " + std::to_string(loaded) + "/" + std::to_string(total));
        };
        h.onComplete = [this, name](const std::string& body) { log.push_back(name + "body " + body); };
        h.onError = [this, name](const rt::HttpError& e) {
            // Io is logged as "io" and any other kind as "security".
            log.push_back(name + (e.kind == rt::HttpErrorKind::Io ? "io " : "security ") + e.message);
        };
        return h;
    }

    rt::Loop& loop = rt::Loop::instance();
    std::shared_ptr<rt::FakeHttpTransport> fake;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(HttpTest, FakeRecordsTheUrlAndTheDecodedQueryInOrder) {
    auto request = rt::Http::get("http://h.example/app.php?z=2&a=x%20y&c=%E4%B8%AD+z&flag&&e=a%3Db",
                                 logging(), {.timeoutMs = 250});
    ASSERT_NE(fake->last(), nullptr);
    const auto& r = *fake->last();
    EXPECT_EQ(r.id, request.id());
    EXPECT_EQ(r.path, "http://h.example/app.php");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Pairs keep the order of the URL. Splitting comes before decoding, so "a%3Db" becomes the
    // value "a=b". A plus turns into a space, the empty piece between the two ampersands is
    // dropped, and "flag" gets an empty value.
    EXPECT_EQ(r.query, (Pairs{{"z", "2"}, {"a", "x y"}, {"c", "中 z"}, {"flag", ""}, {"e", "a=b"}}));
    EXPECT_EQ(r.param("a"), "x y");
    EXPECT_EQ(r.param("missing"), "");
    // param() gives "" both for an empty value and for a missing name; has() is what tells the two
    // apart.
    EXPECT_TRUE(r.has("flag"));
    EXPECT_EQ(r.timeoutMs, 250);
    EXPECT_TRUE(r.open());
}

TEST_F(HttpTest, AnswersArriveThroughTheLoopInOrder) {
    auto request = rt::Http::get("http://h/a", logging());
    fake->answerLast(rt::FakeHttpReply::text("hello"));
    EXPECT_TRUE(log.empty()) << "never on the caller's stack";
    // An answer alone does not end a request; it stays pending until the loop has delivered it.
    EXPECT_TRUE(request.pending());
    loop.runPending();
    EXPECT_EQ(log, (Log{"status 200", "progress 5/5", "body hello"}));
    EXPECT_FALSE(request.pending());
    EXPECT_EQ(rt::Http::pendingCount(), 0u);
}

TEST_F(HttpTest, ReplyQueuedBeforeTheRequestStillArrivesLater) {
    rt::FakeHttpReply reply = rt::FakeHttpReply::text("chunked");
    // Stands for a reply without a declared length, so the seven bytes are reported as 7/-1.
    reply.lengthKnown = false;
    fake->answerNext(std::move(reply));
    auto request = rt::Http::get("http://h/a", logging());
    EXPECT_TRUE(log.empty());
    loop.runPending();
    EXPECT_EQ(log, (Log{"status 200", "progress 7/-1", "body chunked"}));
}

TEST_F(HttpTest, FailuresReportStatusThenTheError) {
    struct Case {
        rt::FakeHttpReply reply;
        Log expected;
    };
    // A 404 still has a body, hence the progress line before its error. A failure without a reply
    // reports status 0 and no progress, and none of the cases logs a body.
    const Case cases[] = {
        {rt::FakeHttpReply::text("missing", 404), {"status 404", "progress 7/7", "io HTTP status 404"}},
        {rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, "refused"), {"status 0", "io refused"}},
        {rt::FakeHttpReply::failure(rt::HttpErrorKind::Security, "bad cert"),
         {"status 0", "security bad cert"}},
    };
    for (const auto& c : cases) {
        log.clear();
        auto request = rt::Http::get("http://h/a", logging());
        fake->answerLast(c.reply);
        loop.runPending();
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(request.pending());
    }
}

TEST_F(HttpTest, StalledRequestStaysPendingUntilCancelled) {
    auto request = rt::Http::get("http://h/a", logging());
    fake->answerLast(rt::FakeHttpReply::stall());
    fake->answerLast(rt::FakeHttpReply::text("too late")); // a stalled reply never comes
    // One hour in milliseconds, passed at once on the virtual clock: without a time-out of its
    // own, a request does not end by itself.
    loop.advance(3'600'000);
    EXPECT_TRUE(request.pending());
    EXPECT_TRUE(fake->last()->stalled);
    request.cancel();
    EXPECT_TRUE(fake->last()->cancelled);
    loop.advance(1000);
    EXPECT_TRUE(log.empty());
}

TEST_F(HttpTest, RequestDestroyedBeforeDeliveryNeverCallsBack) {
    {
        auto request = rt::Http::get("http://h/a", logging());
        fake->answerLast(rt::FakeHttpReply::text("x"));
    }
    // The inner scope destroyed the handle when the answer was already queued. Destruction has to
    // cancel the request, or the loop would now deliver it.
    loop.runPending();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(fake->last()->cancelled);
}

TEST_F(HttpTest, CancelledFromAnotherRequestsCallbackNeverCallsBack) {
    // Declared before the handler that refers to it and assigned later; the handler cannot run
    // before the loop does.
    rt::HttpRequest second;
    rt::HttpHandlers first = logging("first ");
    first.onComplete = [&](const std::string&) {
        log.push_back("first done");
        second.cancel();
    };
    auto one = rt::Http::get("http://h/1", first);
    second = rt::Http::get("http://h/2", logging("second "));
    fake->answer(one.id(), rt::FakeHttpReply::text("1"));
    // Both answers are waiting when the loop runs, so the cancel must also stop a delivery that is
    // already queued.
    fake->answer(second.id(), rt::FakeHttpReply::text("2"));
    loop.runPending();
    EXPECT_EQ(log, (Log{"first status 200", "first progress 1/1", "first done"}));
}

TEST_F(HttpTest, CancelledInItsOwnStatusCallbackStopsThere) {
    rt::HttpRequest request;
    rt::HttpHandlers h = logging();
    h.onStatus = [&](int) {
        log.push_back("status");
        // Cancels in the middle of its own delivery: the progress and body callbacks that would
        // follow must be skipped.
        request.cancel();
    };
    request = rt::Http::get("http://h/a", h);
    fake->answerLast(rt::FakeHttpReply::text("x"));
    loop.runPending();
    EXPECT_EQ(log, (Log{"status"}));
}

TEST_F(HttpTest, RequestsRunInTheirDomainAndDropWithIt) {
    const rt::DomainId module = rt::newDomain();
    std::vector<rt::DomainId> seen;
    rt::HttpHandlers h;
    // Records the domain that is current while the callback runs, not the one in which the handler
    // was made.
    h.onComplete = [&](const std::string&) { seen.push_back(rt::currentDomain()); };
    rt::HttpRequest inModule, dropped;
    {
        // Requests belong to the domain that is current at the call to get. The scope ends before
        // the loop runs, so the module's callback shows that the domain is set again for it.
        rt::DomainScope scope(module);
        inModule = rt::Http::get("http://h/1", h);
        dropped = rt::Http::get("http://h/2", h);
    }
    auto own = rt::Http::get("http://h/3", h);
    fake->answer(inModule.id(), rt::FakeHttpReply::text("1"));
    loop.runPending();
    EXPECT_EQ(seen, (std::vector<rt::DomainId>{module}));

    // Answered before the domain is dropped, so the drop has to discard a delivery that is already
    // on its way.
    fake->answer(dropped.id(), rt::FakeHttpReply::text("2"));
    rt::dropDomain(module);
    EXPECT_FALSE(dropped.pending());
    EXPECT_TRUE(fake->find(dropped.id())->cancelled);
    fake->answer(own.id(), rt::FakeHttpReply::text("3"));
    loop.runPending();
    // The dropped request adds nothing, and the one made outside the scope ran in domain 0.
    EXPECT_EQ(seen, (std::vector<rt::DomainId>{module, 0}));
}

TEST_F(HttpTest, OnRequestCanAnswerAtOnce) {
    // The hook runs as the request is made and answers it by its id. Even then nothing is logged
    // until the loop runs.
    fake->onRequest = [&](const rt::FakeHttpTransport::Request& r) {
        fake->answer(r.id, rt::FakeHttpReply::text(r.param("q")));
    };
    auto request = rt::Http::get("http://h/a?q=echo", logging());
    EXPECT_TRUE(log.empty());
    loop.runPending();
    EXPECT_EQ(log.back(), "body echo");
    EXPECT_EQ(fake->openRequests().size(), 0u);
}

TEST_F(HttpTest, TheBodysLimitAndFileHoldWhateverTheTransport) {
    ServiceTestDir dir;
    const rt::HttpOptions limits{.connectTimeoutMs = 5000,
                                 .lowSpeedBytesPerSecond = 10,
                                 .lowSpeedTimeMs = 30000,
                                 .maxBodyBytes = 5,
                                 .bodyFile = dir.path / "body"};
    auto over = rt::Http::get("http://h/a", logging(), limits);
    const rt::HttpTransfer& asked = fake->last()->transfer;
    EXPECT_EQ(asked.connectTimeoutMs, 5000);
    EXPECT_EQ(asked.lowSpeedBytesPerSecond, 10);
    EXPECT_EQ(asked.lowSpeedTimeMs, 30000);
    EXPECT_EQ(asked.maxBodyBytes, 5);
    // Six bytes against a limit of five fail; the five bytes further down are exactly at the limit
    // and pass.
    fake->answerLast(rt::FakeHttpReply::text("123456"));
    loop.runPending();
    EXPECT_EQ(log.back(), "io the reply is larger than 5 bytes");

    log.clear();
    auto within = rt::Http::get("http://h/a", logging(), limits);
    fake->answerLast(rt::FakeHttpReply::text("12345"));
    loop.runPending();
    // The body went to the file, so onComplete gets an empty string.
    EXPECT_EQ(log.back(), "body ");
    // The fallback "(none)" keeps a file that cannot be read apart from one that is empty.
    EXPECT_EQ(rt::readTextFile(dir.path / "body").valueOr("(none)"), "12345");

    auto empty = rt::Http::get("http://h/a", logging(), limits);
    fake->answerLast(rt::FakeHttpReply::text(""));
    loop.runPending();
    EXPECT_EQ(rt::readTextFile(dir.path / "body").valueOr("(none)"), "")
        << "an empty body still replaces the file";
}

// Without the HTTP library every request still ends, through the loop, as an
// I/O error that names what could not be loaded.
TEST_F(HttpTest, WithoutItsLibraryEveryRequestEndsAsAnIoError) {
    ServiceTestDir dir;
    rt::plugins::setDirectory(dir.path);
    // Takes the fake away. The plugin directory set above holds no HTTP library, so loading it has
    // to fail.
    rt::Http::setTransport(nullptr);
    auto first = rt::Http::get("http://h/a", logging("a "));
    auto second = rt::Http::get("http://h/b", logging("b "));
    EXPECT_TRUE(log.empty()) << "never on the caller's stack";
    loop.runPending();
    // Two lines for each request, a status of 0 and then the error. The second request fails in
    // the same way as the first, and neither stays pending.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "a status 0");
    EXPECT_TRUE(log[1].starts_with("a io cannot load the HTTP library: ")) << log[1];
    EXPECT_NE(log[1].find(rt::plugins::HTTP), std::string::npos) << log[1];
    EXPECT_EQ(log[2], "b status 0");
    EXPECT_EQ(rt::Http::pendingCount(), 0u);
}

} // namespace
