#include "app/EmbeddedSandbox.h"

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"

namespace {

sandbox::Json embeddedSettings(const EmbeddedSandboxOptions& o) {
    auto settings = sandbox::loadSettings(o.config);
    if (o.randomSeed) settings["sandbox"]["randomSeed"] = *o.randomSeed;
    return settings;
}

class Embedded final : public EmbeddedSandbox {
public:
    explicit Embedded(const EmbeddedSandboxOptions& o)
        : server_(embeddedSettings(o), sandbox::defaultDataDir(o.resourceRoot)) {
        // The sandbox checks time stamps and expiries against the app's clock, manual or real.
        if (o.clock) server_.setClock(o.clock);
        if (o.onTextMessage) server_.setTextMessageListener(o.onTextMessage);
        server_.keepStateIn(o.stateDir);
        server_.start(0);
    }
    std::string baseUrl() const override { return server_.baseUrl(); }
    void stop() override { server_.stop(); }

private:
    sandbox::Server server_;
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
    return startEmbeddedSandbox(*options, *error).release();
}
