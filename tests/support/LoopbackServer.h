#pragma once
// An httplib server of a test, serving on a thread of its own on 127.0.0.1.
#include <httplib.h>

#include <chrono>
#include <thread>

// Binds any free port and serves on `thread` until the server is stopped; gives the
// port, or 0 when the server could not be started. It returns once the server
// runs: a stop() that came before would be lost and leave it listening for ever.
inline int serveOnThread(httplib::Server& server, std::thread& thread) {
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 0;
    thread = std::thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return server.is_running() ? port : 0;
}
