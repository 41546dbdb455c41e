// vantoria-sandbox: the local stand-in for the club's servers, for the simulator and manual tries.
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/mall/Catalogue.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

int usage(const char* self) {
    std::cerr << "usage: " << self << " [--port N] [--config FILE] [--data DIR] [--state DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 18080;
    std::string config = "config/development.json";
    std::string data = "sandbox/data";
    std::string state;  // carts and orders: in memory unless a folder is named (or --data given)
    bool dataGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage(argv[0]), 0;
        if (i + 1 >= argc) return usage(argv[0]);
        if (arg == "--port") {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (!end || *end || value < 0 || value > 65535) return usage(argv[0]);
            port = static_cast<int>(value);
        } else if (arg == "--config") {
            config = argv[++i];
        } else if (arg == "--data") {
            data = argv[++i];
            dataGiven = true;
        } else if (arg == "--state") {
            state = argv[++i];
        } else {
            return usage(argv[0]);
        }
    }

    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        sandbox::Server server(sandbox::loadSettings(config), data);
        if (!state.empty())
            server.keepStateIn(state);
        else if (dataGiven)
            server.keepStateIn(data);
        server.catalogue();  // a missing or broken <data>/mall stops the start, not a later request
        server.mallState();  // and so does a state file that cannot be opened
        server.start(port);
        std::cout << server.baseUrl() << std::endl;
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "vantoria-sandbox: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
