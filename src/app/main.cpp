// vantoria: the simulator. Runs the app in a desktop window (SDL2) or headlessly with a walk script.
#include <curl/curl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "app/AppHost.h"
#include "app/Script.h"
#include "app/Simulator.h"
#include "app/WindowSheets.h"
#include "platform/gfx/TextEngine.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: vantoria [--headless] [--script FILE [--shots DIR]] [--gateway URL] [--config FILE]\n"
                 "                [--data-dir DIR] [--screen 320x568|375x667] [--first-run] [--version V]\n");
    return 2;
}

// A start fills its heap's first megabytes a page at a time, and each first touch of a page is a
// fault, dear on a virtual machine (tens of microseconds each). That stretch is grown in one step,
// its whole 2-MB pages marked for the kernel's large pages and the rest filled in one call: a few
// faults instead of about a thousand. Only what every start fills is made (the guide page's first
// frame already holds 4.5 MB of heap), so no start holds more memory for it. A block kept at the
// stretch's end, never touched, keeps malloc's trimming out of it; the stretch below is free for
// any allocation, and above the block malloc grows, trims and maps large blocks as before.
void heapStartInLargePages() {
    constexpr std::uintptr_t kPage = 4096, kLargePage = std::uintptr_t(2) << 20;
    constexpr size_t kStretch = size_t(4) << 20, kFence = 192 * 1024, kMallocTopPad = 128 * 1024;
    static void* fence = nullptr;
    auto start = reinterpret_cast<std::uintptr_t>(sbrk(0));
    mallopt(M_TOP_PAD, int(kStretch));
    // Blocks under the mmap threshold until malloc grows the heap, by the pad as well.
    void* blocks[64];
    int n = 0;
    while (n < 64 && reinterpret_cast<std::uintptr_t>(sbrk(0)) == start) blocks[n++] = malloc(64 * 1024);
    const bool grown = reinterpret_cast<std::uintptr_t>(sbrk(0)) != start;  // not so under a sanitizer's malloc
    for (int i = 0; i < n; ++i) free(blocks[i]);
    mallopt(M_TOP_PAD, int(kMallocTopPad));
    if (!grown) return;
    // The free top taken in two: the stretch, given back at once, and the fence after it (no free
    // block is that large this early, so both come from the top).
    size_t top = mallinfo2().keepcost;
    if (top < kLargePage + kFence) return;
    void* stretch = malloc(top - kFence - kPage);
    fence = malloc(kFence - 64);
    free(stretch);
    if (!stretch || fence < stretch) return;
    std::uintptr_t low = (reinterpret_cast<std::uintptr_t>(stretch) + kPage - 1) & ~(kPage - 1);
    std::uintptr_t high = std::min(reinterpret_cast<std::uintptr_t>(fence), start + kStretch) & ~(kPage - 1);
    std::uintptr_t from = (low + kLargePage - 1) & ~(kLargePage - 1), to = high & ~(kLargePage - 1);
    auto fill = [](std::uintptr_t a, std::uintptr_t b) {
        if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
    };
    if (to > from) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
        fill(low, from);
        fill(to, high);
    } else {
        fill(low, high);
    }
}

// libcurl's set-up (OpenSSL's with it) takes a few milliseconds that the first request would wait
// for; it runs beside the start on a thread of its own (libcurl's global set-up is thread-safe)
// and is undone when the app ends.
class CurlSetUp {
public:
    CurlSetUp() : thread_([] { curl_global_init(CURL_GLOBAL_DEFAULT); }) {}
    ~CurlSetUp() {
        thread_.join();
        curl_global_cleanup();
    }

private:
    std::thread thread_;
};

}  // namespace

// libcurl's LDAP support links GnuTLS, which the app never uses (its TLS is OpenSSL's). GnuTLS's
// own switch for programs (its GNUTLS_SKIP_GLOBAL_INIT) keeps it from setting itself up at load:
// about 1 MiB of its and its crypto libraries' pages at start. Exported by the link.
extern "C" int _gnutls_global_init_skip() { return 1; }

int main(int argc, char** argv) {
    // The embedded sandbox answers on worker threads: two malloc arenas in place of one
    // per thread keep their freed blocks from holding memory each on its own.
    mallopt(M_ARENA_MAX, 2);
    // Full-screen bitmaps (2.8 MiB at 640x1136) and large decoded pictures come and go: a fixed
    // threshold keeps them in mappings of their own, given back when freed, where glibc's sliding
    // one would move them into the heap after the first free and leave holes it cannot return.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024);
    heapStartInLargePages();
    AppHostOptions options;
    bool headless = false;
    std::string script;
    std::filesystem::path shots = "shots";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--headless")
            headless = true;
        else if (a == "--first-run")
            options.firstRun = true;
        else if (a == "--help" || a == "-h")
            return usage(), 0;
        else if (!(v = next()))
            return usage();
        else if (a == "--script")
            script = v;
        else if (a == "--shots")
            shots = v;
        else if (a == "--gateway")
            options.gateway = v;
        else if (a == "--config")
            options.config = v;
        else if (a == "--data-dir")
            options.dataDir = v;
        else if (a == "--version")
            options.pretendVersion = v;
        else if (a == "--screen") {
            if (std::strcmp(v, "320x568") == 0)
                options.screen = {320, 568};
            else if (std::strcmp(v, "375x667") == 0)
                options.screen = {375, 667};
            else
                return usage();
        } else
            return usage();
    }
    if (headless && script.empty()) return usage();
    // Headless, the app runs on the manual clock: time jumps whenever the app is idle.
    options.manualClock = headless;
    if (!headless) windowsheets::askAtWindow(options);

    // The app's font configuration is built with the first font map, and Pango sets fontconfig up on
    // a thread of its own: started now, that runs while the app loads its settings and screens,
    // instead of while the first text waits for it.
    gfx::detail::pangoContext();
    CurlSetUp curl;

    auto root = AppHost::findResourceRoot(argv[0]);
    if (!root) {
        std::fprintf(stderr, "vantoria: cannot find the resource root (config/ and assets/); set VT_SOURCE_DIR\n");
        return 1;
    }
    AppHost host(options);
    std::string error;
    if (!host.prepare(*root, error)) {
        std::fprintf(stderr, "vantoria: %s\n", error.c_str());
        return 1;
    }
    host.launch();

    std::ifstream in;
    if (!script.empty()) {
        in.open(script);
        if (!in) {
            std::fprintf(stderr, "vantoria: cannot read %s\n", script.c_str());
            return 1;
        }
    }
    // In the window a walk runs on the real clock and leaves the window where it ends.
    if (!headless)
        return runWindow(
            host.window(), host.dataDir() / "screenshots", script.empty() ? std::function<void()>() : [&] {
                testing::Driver driver(host.window());
                driver.waitIdle();
                WalkScript walk(driver, shots, std::cout);
                walk.messagesOnScreen = !options.gateway;
                int failures = walk.run(in);
                std::cout << (failures ? "walk failed: " + std::to_string(failures) : "walk passed") << std::endl;
            });

    testing::Driver driver(host.window());
    driver.waitIdle();
    WalkScript walk(driver, shots, std::cout, [&host] {
        host.restart();
        return host.window();
    });
    walk.messagesOnScreen = !options.gateway;
    walk.restartSandbox = [&host](std::string& error) { return host.restartSandbox(error); };
    int failures = walk.run(in);
    std::cout << (failures ? "walk failed: " : "walk passed") << (failures ? std::to_string(failures) : "") << "\n";
    return failures ? 1 : 0;
}
