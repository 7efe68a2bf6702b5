/*
 * Stands in for the network: start records a transfer, and an answer, given by hand or taken from
 * the queue, becomes a loop task that reports status, progress and body under the request's id.
 * Nothing is reported inside the answering call, so the loop has to run before a result shows. A
 * request accepts one answer; once answered, cancelled or stalled it ignores further ones.
 */
#include <algorithm>

#include "rt/testing/FakeHttp.h"

namespace rt {

std::string FakeHttpTransport::Request::param(std::string_view key) const {
    for (const auto& [k, v] : query) {
        if (k == key) return v;
    }
    return "";
}

bool FakeHttpTransport::Request::has(std::string_view key) const {
    return std::any_of(query.begin(), query.end(), [&](const auto& kv) { return kv.first == key; });
}

std::shared_ptr<FakeHttpTransport> FakeHttpTransport::install() {
    auto fake = std::make_shared<FakeHttpTransport>();
    Http::setTransport(fake);
    return fake;
}

// The pointer leads into requests_, so it may dangle once another request is recorded.
FakeHttpTransport::Request* FakeHttpTransport::findMutable(uint64_t id) {
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.id == id; });
    return it == requests_.end() ? nullptr : &*it;
}

const FakeHttpTransport::Request* FakeHttpTransport::find(uint64_t id) const {
    return const_cast<FakeHttpTransport*>(this)->findMutable(id);
}

std::vector<const FakeHttpTransport::Request*> FakeHttpTransport::openRequests() const {
    std::vector<const Request*> open;
    for (const auto& r : requests_) {
        if (r.open()) open.push_back(&r);
    }
    return open;
}

void FakeHttpTransport::start(const HttpTransfer& transfer) {
    Request request;
    request.id = transfer.id;
    request.url = transfer.url;
    // Without a '?' find gives npos and the whole URL is kept.
    request.path = transfer.url.substr(0, transfer.url.find('?'));
    request.query = decodeQuery(transfer.url);
    request.timeoutMs = transfer.timeoutMs;
    request.transfer = transfer;
    requests_.push_back(std::move(request));
    // The request must be recorded by now, because answer looks it up by id.
    if (!queued_.empty()) {
        FakeHttpReply reply = std::move(queued_.front());
        queued_.erase(queued_.begin());
        answer(transfer.id, std::move(reply));
    }
    if (onRequest) {
        // A copy, so the callback may replace onRequest while it runs.
        auto notify = onRequest;
        notify(requests_.back());
    }
}

void FakeHttpTransport::cancel(uint64_t id) {
    // Only marks the request; a delivery already posted stays on the loop.
    if (Request* r = findMutable(id)) r->cancelled = true;
}

void FakeHttpTransport::answer(uint64_t id, FakeHttpReply reply) {
    Request* request = findMutable(id);
    if (!request || !request->open() || request->stalled) return;
    if (reply.kind == FakeHttpReply::Kind::Stall) {
        // A stalled request still counts as open, so progress can go on reporting for it.
        request->stalled = true;
        return;
    }
    request->answered = true;
    // Drops the handles of finished deliveries, so the list doesn't grow with every answer.
    std::erase_if(deliveries_, [](const TaskHandle& h) { return !h.pending(); });
    deliveries_.push_back(Loop::instance().post([id, reply = std::move(reply)]() mutable {
        if (reply.kind == FakeHttpReply::Kind::Error) {
            reportError(id, std::move(reply.error));
            return;
        }
        // Measured before the body is moved away below. A body of 5 bytes reports 5 of 5, or 5 of
        // -1 with the length unknown.
        const auto size = static_cast<int64_t>(reply.body.size());
        reportStatus(id, reply.status);
        reportProgress(id, size, reply.lengthKnown ? size : -1);
        reportReply(id, reply.status, std::move(reply.body));
    }));
}

void FakeHttpTransport::progress(uint64_t id, int64_t loaded, int64_t total) {
    const Request* request = find(id);
    if (!request || !request->open()) return;
    std::erase_if(deliveries_, [](const TaskHandle& h) { return !h.pending(); });
    deliveries_.push_back(Loop::instance().post([id, loaded, total] {
        reportStatus(id, 200);
        reportProgress(id, loaded, total);
    }));
}

void FakeHttpTransport::answerLast(FakeHttpReply reply) {
    if (requests_.empty()) return;
    answer(requests_.back().id, std::move(reply));
}

void FakeHttpTransport::answerNext(FakeHttpReply reply) {
    queued_.push_back(std::move(reply));
}

} // namespace rt
