// Compares the committed screenshots with the ones today's build draws (the walks' and the screen
// tests' shots), or with --update copies the drawn ones over the committed ones that differ.
//
//   shot-compare [--update] DOCS_FOLDER DRAWN_FOLDER...
//
// Every committed picture must be drawn by exactly one folder's producer and agree with its drawing
// outside anti-aliased edges (ShotDiff.h).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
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

    int faults = 0, updated = 0;
    for (const auto& pic : committed) {
        std::vector<fs::path> drawn;
        for (const auto& f : folders)
            if (fs::exists(f / pic.filename())) drawn.push_back(f / pic.filename());
        const std::string name = pic.filename().string();
        if (drawn.size() != 1) {
            std::printf("%s: %s\n", name.c_str(),
                        drawn.empty() ? "no walk or screen test draws it" : "drawn by more than one producer");
            ++faults;
            continue;
        }
        const std::string why = shots::difference(pic, drawn.front());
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
