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
#include "platform/gfx/TextEngine.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: vantoria [--headless --script FILE [--shots DIR]] [--gateway URL] [--config FILE]\n"
                 "                [--data-dir DIR] [--screen 320x568|375x667] [--first-run] [--version V]\n");
    return 2;
}

// A start fills its heap's first megabytes a page at a time, and each first touch of a page is a
// fault, dear on a virtual machine (tens of microseconds each). That stretch, grown in one step, has
// its whole 2-MB pages marked for the kernel's large pages: a fault each instead of 512. Only what
// every start fills is marked (the guide page's first frame already holds 4.5 MB of heap), so no
// start holds more memory for it. Malloc keeps the stretch as its pad, so its trimming never cuts
// into the marked pages (a later growth would not have them).
void heapStartInLargePages() {
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    constexpr std::uintptr_t kStretch = std::uintptr_t(4) << 20;
    mallopt(M_TOP_PAD, int(kStretch));
    auto start = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Blocks under the mmap threshold until malloc grows the heap, by the pad as well.
    void* blocks[64];
    int n = 0;
    while (n < 64 && reinterpret_cast<std::uintptr_t>(sbrk(0)) == start) blocks[n++] = malloc(64 * 1024);
    for (int i = 0; i < n; ++i) free(blocks[i]);
    // Under a sanitizer's malloc the heap does not grow: nothing to mark.
    std::uintptr_t end = std::min(reinterpret_cast<std::uintptr_t>(sbrk(0)), start + kStretch);
    std::uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1), to = end & ~(kLargePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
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

    // Pango's font map sets fontconfig up on a thread of its own: started now, it reads the font
    // configuration while the app loads its settings and screens, instead of while the first text
    // waits for it.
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

    if (!headless) return runWindow(host.window(), host.dataDir() / "screenshots");

    std::ifstream in(script);
    if (!in) {
        std::fprintf(stderr, "vantoria: cannot read %s\n", script.c_str());
        return 1;
    }
    testing::Driver driver(host.window());
    driver.waitIdle();
    WalkScript walk(driver, shots, std::cout, [&host] {
        host.restart();
        return host.window();
    });
    walk.messagesOnScreen = !options.gateway;
    int failures = walk.run(in);
    std::cout << (failures ? "walk failed: " : "walk passed") << (failures ? std::to_string(failures) : "") << "\n";
    return failures ? 1 : 0;
}
