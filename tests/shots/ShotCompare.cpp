// Compares the committed screenshots with the ones today's build draws (the walks' and the screen
// tests' shots), or with --update copies the drawn ones over the committed ones that differ.
//
//   shot-compare [--update] DOCS_FOLDER DRAWN_FOLDER...
//
// Every committed picture must be drawn by exactly one folder's producer; a picture differs when
// more than a few pixels differ by more than anti-aliasing does.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A channel may differ this much (anti-aliasing, rounding), and this share of pixels more.
constexpr int kChannelSlack = 24;
constexpr double kPixelShare = 0.001;

struct Surface {
    cairo_surface_t* s = nullptr;
    explicit Surface(const fs::path& p) : s(cairo_image_surface_create_from_png(p.c_str())) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
};

// The reason the two pictures differ, or "" when they agree.
std::string difference(const fs::path& committed, const fs::path& drawn) {
    Surface a(committed), b(drawn);
    if (!a.ok()) return "cannot read the committed picture";
    if (!b.ok()) return "cannot read the drawn picture";
    cairo_surface_flush(a.s);
    cairo_surface_flush(b.s);
    const int w = cairo_image_surface_get_width(a.s), h = cairo_image_surface_get_height(a.s);
    if (w != cairo_image_surface_get_width(b.s) || h != cairo_image_surface_get_height(b.s))
        return "size " + std::to_string(w) + "x" + std::to_string(h) + " against " +
               std::to_string(cairo_image_surface_get_width(b.s)) + "x" +
               std::to_string(cairo_image_surface_get_height(b.s));
    // Both are read as 32-bit pixels; a picture without alpha reads as RGB24, whose top byte is unused.
    const bool alpha = cairo_image_surface_get_format(a.s) == CAIRO_FORMAT_ARGB32 ||
                       cairo_image_surface_get_format(b.s) == CAIRO_FORMAT_ARGB32;
    const int sa = cairo_image_surface_get_stride(a.s), sb = cairo_image_surface_get_stride(b.s);
    const unsigned char* pa = cairo_image_surface_get_data(a.s);
    const unsigned char* pb = cairo_image_surface_get_data(b.s);
    long off = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* ca = pa + y * sa + x * 4;
            const unsigned char* cb = pb + y * sb + x * 4;
            for (int c = 0; c < (alpha ? 4 : 3); ++c)
                if (std::abs(int(ca[c]) - int(cb[c])) > kChannelSlack) {
                    ++off;
                    break;
                }
        }
    if (double(off) > kPixelShare * double(w) * double(h))
        return std::to_string(off) + " of " + std::to_string(long(w) * h) + " pixels differ";
    return "";
}

}  // namespace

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
        const std::string why = difference(pic, drawn.front());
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
