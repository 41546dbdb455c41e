// The photo browser paged through 30 large pictures (3000 by 2000 JPEGs) from the in-process
// sandbox, one swipe a page, each page waited for until its picture shows. The process's peak
// resident memory is read after page 3 and after page 30 (the kernel's high-water mark, reset once
// the browser is open). Goal: the peak at page 30 is no more than the peak at page 3 plus three
// pages' pictures (as decoded for the page): the pages left behind let theirs go.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit/widgets/PhotoBrowser.h"
#include "kit/widgets/PhotoBrowserDelegate.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/App.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"

namespace {

constexpr int kPages = 30;
constexpr int kPictureWidth = 3000, kPictureHeight = 2000;

std::filesystem::path sourceRoot() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

// A kB figure of /proc/self/status ("VmHWM", "VmRSS").
long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

// Starts the high-water mark again from what is resident now; false where the kernel will not.
bool resetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

// A large photograph-like picture: bands and blocks of colour varying with the page, so that each
// is its own and compresses like a photo rather than a flat fill.
std::string largeJpeg(int page) {
    gfx::Image picture = gfx::Image::draw({double(kPictureWidth), double(kPictureHeight)}, 1, [&](gfx::Context& ctx) {
        for (int y = 0; y < kPictureHeight; y += 40)
            for (int x = 0; x < kPictureWidth; x += 40) {
                const double r = ((x * 7 + y * 3 + page * 50) % 255) / 255.0;
                const double g = ((x * 5 + y * 11 + page * 30) % 255) / 255.0;
                const double b = ((x * 13 + y * 2 + page * 70) % 255) / 255.0;
                ctx.fillRect({double(x), double(y), 40, 40}, gfx::Color{r, g, b});
            }
    });
    return *picture.encodeJPEG(0.9);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fnd::AppFolders::setResourceRoot(sourceRoot());
    fnd::UserDefaults::resetStandard();
    testing::App app;
    auto file = sourceRoot() / "config" / "development.json";
    auto server = std::make_unique<sandbox::Server>(sandbox::loadSettings(file), sandbox::defaultDataDir(sourceRoot()));
    server->start(0);

    auto urls = std::make_shared<std::vector<std::string>>();
    size_t jpegBytes = 0;
    for (int i = 0; i < kPages; ++i) {
        const std::string path = "/bench/photos/large" + std::to_string(i) + ".jpg";
        std::string bytes = largeJpeg(i);
        jpegBytes += bytes.size();
        server->script(path, sandbox::Scripted::raw(std::move(bytes), "image/jpeg"));
        urls->push_back(server->baseUrl() + path);
    }
    ui::ImageLoader::reset();
    ui::ImageLoader::shared().clearDisk();

    auto photos = PhotoBrowserDelegate::create();
    photos->setPhotoURLs(urls);
    auto nav = ui::NavigationController::createWithRoot<ui::NavigationController>(ui::ViewController::create());
    app.window().setRootViewController(nav);
    auto browser = photos->createBrowser();
    browser->setCurrentPhotoIndex(0);
    nav->pushViewController(browser, false);
    auto& loop = fnd::RunLoop::main();
    auto shown = [&](int page) {
        return loop.runUntil([&] { return browser->photoState(size_t(page)) == PhotoBrowser::PhotoState::Shown; }, 60);
    };
    if (!shown(0)) {
        std::printf("GOAL MISSED: the first picture never showed\n");
        return 1;
    }
    app.driver().waitIdle();
    const bool hwm = resetPeak();
    long peakKb = statusKb("VmRSS");
    auto peakNow = [&] {
        peakKb = std::max(peakKb, hwm ? statusKb("VmHWM") : statusKb("VmRSS"));
        return peakKb;
    };
    const double width = app.window().bounds().width();
    long peakAt3 = 0, peakAt30 = 0;
    size_t pictureBytes = 0;
    for (int page = 1; page < kPages; ++page) {
        app.driver().swipe({width - 40, 400}, {20, 400});
        if (!shown(page)) {
            std::printf("GOAL MISSED: page %d never showed its picture\n", page + 1);
            return 1;
        }
        app.driver().waitIdle();
        peakNow();
        if (const gfx::Image& image = browser->photoView(size_t(page))->image())
            pictureBytes = size_t(image.pixelWidth()) * size_t(image.pixelHeight()) * 4;
        if (page + 1 == 3) peakAt3 = peakKb;
    }
    peakAt30 = peakNow();
    size_t holding = 0;
    for (int page = 0; page < kPages; ++page)
        if (browser->photoView(size_t(page))->image()) ++holding;

    const double mb = 1024.0;
    const double pictureMb = double(pictureBytes) / (1024.0 * 1024.0);
    std::printf("photo browser over %d pictures of %dx%d (%.1f MB of JPEG), each decoded to %.1f MB\n", kPages,
                kPictureWidth, kPictureHeight, double(jpegBytes) / (1024.0 * 1024.0), pictureMb);
    std::printf("peak memory (%s): %.1f MB at page 3, %.1f MB at page 30; pages holding a picture: %zu\n",
                hwm ? "high-water mark" : "sampled", double(peakAt3) / mb, double(peakAt30) / mb, holding);
    std::printf("picture cache at its largest: %.1f MB\n",
                double(ui::ImageLoader::shared().peakMemoryBytes()) / (1024.0 * 1024.0));
    const double allowedMb = double(peakAt3) / mb + 3 * pictureMb;
    std::printf("goal: at most %.1f MB at page 30 (page 3's peak plus three pictures)\n", allowedMb);
    if (double(peakAt30) / mb > allowedMb)
        std::printf("GOAL MISSED: the peak at page 30 is %.1f MB over page 3's plus three pictures\n",
                    double(peakAt30) / mb - allowedMb);

    app.window().setRootViewController(nullptr);
    browser.reset();
    nav.reset();
    net::HttpClient::shared().closeIdleConnections();
    server->stop();
    benchmark::Shutdown();
    return 0;
}
