#include "platform/gfx/FontPages.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/foundation/RunLoop.h"

namespace gfx {
namespace {
bool isFontFile(std::string_view path) {
    for (std::string_view ext : {".ttc", ".ttf", ".otf", ".otc", ".TTC", ".TTF", ".OTF", ".OTC"})
        if (path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext) return true;
    return false;
}

std::atomic<bool> owed{false};
// In milliseconds of the app's clock: a walk on a manual clock lets the pages go where a member's
// screens would, however fast the machine runs it.
std::atomic<int64_t> lastRead{0};
std::atomic<uint64_t> releases{0};

int64_t appMillis() { return static_cast<int64_t>(fnd::RunLoop::main().now() * 1000); }
}  // namespace

size_t releaseFontPages() {
    // Reads on other threads while this runs are owed the next one.
    owed.store(false, std::memory_order_relaxed);
    releases.fetch_add(1, std::memory_order_relaxed);
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return 0;
    // The kernel writes the list a page or so a read: fewer, larger reads.
    std::setvbuf(maps, nullptr, _IOFBF, 64 * 1024);
    size_t released = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        if (!std::strchr(line, '\n')) {
            // A line longer than the buffer: skip the rest of it rather than read its tail as a line.
            int c;
            while ((c = std::fgetc(maps)) != EOF && c != '\n') {
            }
            continue;
        }
        // Most lines are libraries and memory: look at the name's end before reading the fields.
        std::string_view tail(line);
        while (!tail.empty() && (tail.back() == '\n' || tail.back() == ' ')) tail.remove_suffix(1);
        if (!isFontFile(tail)) continue;
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &from, &to, perms) < 3) continue;
        // Only read-only private mappings: their pages are the file's own, never written.
        if (std::strcmp(perms, "r--p") != 0) continue;
        if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0) released += to - from;
    }
    std::fclose(maps);
    return released;
}

uint64_t& detail::textDrawsOnThisThread() {
    thread_local uint64_t draws = 0;
    return draws;
}

void noteFontsRead() {
    lastRead.store(appMillis(), std::memory_order_relaxed);
    owed.store(true, std::memory_order_release);
}

bool releaseFontPagesWhenQuiet() {
    if (!owed.load(std::memory_order_acquire)) return false;
    const int64_t now = appMillis(), read = lastRead.load(std::memory_order_relaxed);
    // A clock set back (a test's manual clock after the real one) counts as quiet.
    if (now >= read && now - read < static_cast<int64_t>(kFontPagesQuiet * 1000)) return false;
    releaseFontPages();
    return true;
}

bool fontPagesOwed() { return owed.load(std::memory_order_acquire); }

uint64_t fontPageReleases() { return releases.load(std::memory_order_relaxed); }

}  // namespace gfx
