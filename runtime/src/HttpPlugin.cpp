// The default transport comes from the HTTP plug-in, loaded with the first
// request: a run that sends none never loads libcurl and what it needs.
#include <cstdio>
#include <vector>

#include "HttpPlugin.h"
#include "rt/Loop.h"
#include "rt/Plugins.h"

namespace rt {

namespace {

// Without its library every request fails, from the loop, with the reason.
class UnloadedTransport : public HttpTransport {
  public:
    explicit UnloadedTransport(std::string why) : why_(std::move(why)) {}

    void start(const HttpTransfer& transfer) override {
        std::erase_if(failures_, [](const TaskHandle& h) { return !h.pending(); });
        failures_.push_back(Loop::instance().post([id = transfer.id, why = why_] {
            reportError(id, {HttpErrorKind::Io, why});
        }));
    }

    // A cancelled transfer's report is ignored.
    void cancel(uint64_t) override {}

  private:
    std::string why_;
    std::vector<TaskHandle> failures_;
};

} // namespace

std::shared_ptr<HttpTransport> makeCurlTransport() {
    std::string why;
    auto* make =
        reinterpret_cast<CurlTransportEntry*>(plugins::entry(plugins::HTTP, CURL_TRANSPORT_ENTRY, why));
    if (make) return std::shared_ptr<HttpTransport>(make());
    why = "cannot load the HTTP library: " + why;
    std::fprintf(stderr, "%s\n", why.c_str());
    return std::make_shared<UnloadedTransport>(why);
}

} // namespace rt
