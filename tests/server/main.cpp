// zantor_test_server PORT FIXTURES [--hostile MODE]: serves the fixtures on 127.0.0.1
// until SIGINT or SIGTERM. PORT 0 takes any free port; the port taken is printed on
// its own line. MODE spoils every reply: non-record, cut-bag, oversized or range-end.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>

#include "server/TestGameServer.h"

int main(int argc, char** argv) {
    std::optional<TestGameServer::Hostile> hostile = TestGameServer::Hostile::None;
    if (argc == 5)
        hostile =
            std::string_view(argv[3]) == "--hostile" ? TestGameServer::hostileNamed(argv[4]) : std::nullopt;
    if ((argc != 3 && argc != 5) || !hostile) {
        std::cerr << "usage: zantor_test_server PORT FIXTURES_DIR [--hostile "
                     "non-record|cut-bag|oversized|range-end]\n";
        return 2;
    }
    const int wanted = std::atoi(argv[1]);
    if (!std::filesystem::is_directory(argv[2])) {
        std::cerr << "no fixtures directory " << argv[2] << "\n";
        return 2;
    }
    // The signals are taken by sigwait below, so the serving thread never sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    TestGameServer server(argv[2]);
    server.setHostile(*hostile);
    if (!server.start(wanted)) {
        std::cerr << "cannot listen on 127.0.0.1:" << wanted << "\n";
        return 1;
    }
    std::cout << server.port() << std::endl;
    int got = 0;
    sigwait(&signals, &got);
    server.stop();
    return 0;
}
