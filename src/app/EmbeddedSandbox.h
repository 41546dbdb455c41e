#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The sandbox inside the simulator's process, for runs without a gateway: its server on a
// loopback port, reading the app's clock and keeping its carts and orders with the app's data.
// The simulator loads it from a module of its own (libvantoria-embedded-sandbox.so) only then, so
// a run against a gateway maps none of it; tests link it (vt_app_sandbox).
class EmbeddedSandbox {
public:
    virtual ~EmbeddedSandbox() = default;
    virtual std::string baseUrl() const = 0;
    virtual void stop() = 0;
    // Ends the server and starts a new one over the same state folder on the same port, as the
    // club's servers restarting: what it kept on disk is all the new one knows. False with a message.
    virtual bool restart(std::string& error) = 0;
};

struct EmbeddedSandboxOptions {
    std::filesystem::path config;
    std::filesystem::path resourceRoot;
    std::filesystem::path stateDir;
    std::function<double()> clock;
    // A fixed seed for the sandbox's chance (SMS codes, red packets, the lucky draw): the headless
    // walks set one so each run draws the same pictures; a run at the window keeps real chance.
    std::optional<std::int64_t> randomSeed;
    // Each text message the sandbox sends, on the sandbox's threads.
    std::function<void(const std::string& phone, const std::string& text)> onTextMessage;
};

using StartEmbeddedSandboxFn = std::unique_ptr<EmbeddedSandbox> (*)(const EmbeddedSandboxOptions&, std::string& error);

// Starts the sandbox in this process; null with a message if it cannot.
std::unique_ptr<EmbeddedSandbox> startEmbeddedSandbox(const EmbeddedSandboxOptions& options, std::string& error);
