/*
 * Wraps a sandbox server so that it can be started, stopped and rebuilt inside this process. Both
 * start functions build the wrapper, whose constructor opens the first server; a restart opens
 * another from the same stored options.
 */
#include "app/EmbeddedSandbox.h"

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"

namespace {

sandbox::Json embeddedSettings(const EmbeddedSandboxOptions& o) {
    auto settings = sandbox::loadSettings(o.config);
    // The file is read again for each server, so a given seed has to be put over it at a restart
    // too.
    if (o.randomSeed) settings["sandbox"]["randomSeed"] = *o.randomSeed;
    return settings;
}

class Embedded final : public EmbeddedSandbox {
public:
    explicit Embedded(const EmbeddedSandboxOptions& o) : options_(o) { port_ = open(0); }
    std::string baseUrl() const override { return server_->baseUrl(); }
    void stop() override { server_->stop(); }
    bool restart(std::string& error) override {
        try {
            server_->stop();
            // Destroyed first because the assignment in open() would build the new server while
            // the old one still existed.
            server_.reset();
            // The port the first start returned, so the base URL handed out earlier still holds.
            open(port_);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }

private:
    int open(int port) {
        server_ = std::make_unique<sandbox::Server>(embeddedSettings(options_),
                                                    sandbox::defaultDataDir(options_.resourceRoot));
        // The sandbox checks time stamps and expiries against the app's clock, manual or real.
        if (options_.clock) server_->setClock(options_.clock);
        if (options_.onTextMessage) server_->setTextMessageListener(options_.onTextMessage);
        // Clock, listener and state folder belong to the new server and are set before it starts.
        server_->keepStateIn(options_.stateDir);
        return server_->start(port);
    }
    EmbeddedSandboxOptions options_;
    std::unique_ptr<sandbox::Server> server_;
    int port_ = 0;
};

}  // namespace

std::unique_ptr<EmbeddedSandbox> startEmbeddedSandbox(const EmbeddedSandboxOptions& options, std::string& error) {
    try {
        return std::make_unique<Embedded>(options);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// The module's entry, found by name: the simulator loads the module only without a gateway.
extern "C" __attribute__((visibility("default"))) EmbeddedSandbox* vt_embedded_sandbox_start(
    const EmbeddedSandboxOptions* options, std::string* error) {
    // The caller owns the raw pointer; null means the error text was filled.
    return startEmbeddedSandbox(*options, *error).release();
}
