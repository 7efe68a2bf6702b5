// zantor_test_server PORT FIXTURES: serves the fixtures on 127.0.0.1 until SIGINT or
// SIGTERM. PORT 0 takes any free port; the port taken is printed on its own line.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/TestGameServer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zantor_test_server PORT FIXTURES_DIR\n";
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
