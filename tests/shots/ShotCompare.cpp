// Compares the committed screenshots with the ones today's build draws (the walks' and the screen
// tests' shots), or with --update copies the drawn ones over the committed ones that differ.
//
//   shot-compare [--update] DOCS_FOLDER DRAWN_FOLDER...
//
// Every committed picture must be drawn by exactly one folder's producer and agree with its drawing
// outside anti-aliased edges (ShotDiff.h).
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ShotDiff.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bool update = false;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--update")
            update = true;
        else
            folders.emplace_back(a);
    }
    if (folders.size() < 2) {
        std::fprintf(stderr, "usage: shot-compare [--update] DOCS_FOLDER DRAWN_FOLDER...\n");
        return 2;
    }
    const fs::path docs = folders.front();
    folders.erase(folders.begin());

    std::vector<fs::path> committed;
    for (const auto& e : fs::directory_iterator(docs))
        if (e.path().extension() == ".png") committed.push_back(e.path());
    std::sort(committed.begin(), committed.end());

    // Each comparison decodes two pictures; the suite waits for this one test at its end, when the
    // cores it may use are otherwise idle.
    std::vector<std::string> whys(committed.size());
    std::vector<std::vector<fs::path>> drawnBy(committed.size());
    for (size_t i = 0; i < committed.size(); ++i)
        for (const auto& f : folders)
            if (fs::exists(f / committed[i].filename())) drawnBy[i].push_back(f / committed[i].filename());
    cpu_set_t cpus;
    const int workers = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? std::max(1, CPU_COUNT(&cpus)) : 1;
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (size_t i; (i = next++) < committed.size();)
                if (drawnBy[i].size() == 1) whys[i] = shots::difference(committed[i], drawnBy[i].front());
        });
    for (auto& t : threads) t.join();

    int faults = 0, updated = 0;
    for (size_t i = 0; i < committed.size(); ++i) {
        const fs::path& pic = committed[i];
        const std::vector<fs::path>& drawn = drawnBy[i];
        const std::string name = pic.filename().string();
        if (drawn.size() != 1) {
            std::printf("%s: %s\n", name.c_str(),
                        drawn.empty() ? "no walk or screen test draws it" : "drawn by more than one producer");
            ++faults;
            continue;
        }
        const std::string& why = whys[i];
        if (why.empty()) continue;
        if (update) {
            fs::copy_file(drawn.front(), pic, fs::copy_options::overwrite_existing);
            std::printf("%s: updated (%s)\n", name.c_str(), why.c_str());
            ++updated;
        } else {
            std::printf("%s: differs from what the build draws (%s); `make screenshots` remakes it\n", name.c_str(),
                        why.c_str());
            ++faults;
        }
    }
    std::printf("%zu committed pictures, %d updated, %d faults\n", committed.size(), updated, faults);
    return faults ? 1 : 0;
}
