// Frame rendering and text measuring speed of the drawing layers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/ca/CA.h"
#include "platform/foundation/AppFolders.h"
#include "platform/gfx/Gfx.h"

namespace {

using gfx::Color;

// The frame is in the parent layer's coordinates. Wrapping and alignment are left as created;
// callers that need them set them on the returned layer.
std::shared_ptr<ca::TextLayer> label(const std::string& text, gfx::Rect frame, double size, Color color) {
    auto t = ca::TextLayer::create();
    t->setFrame(frame);
    t->string = text;
    t->font = gfx::Font::system(size);
    t->foregroundColor = color;
    return t;
}

// A 320x568 screen: navigation bar, a table of image+text cells (about 5 in
// view), a tab bar. The thumbnails are 200-pixel pictures shown at 70 points.
std::shared_ptr<ca::Layer> makeScreen(int rows = 20) {
    // The root is set before the imageNamed calls below, which look up the bar's and tabs'
    // pictures.
    fnd::AppFolders::setResourceRoot(VT_SOURCE_DIR_DEFAULT);
    auto root = ca::Layer::create();
    root->setFrame({0, 0, 320, 568});
    root->setBackgroundColor(Color::fromHex("#F2F2F2"));

    auto table = ca::Layer::create();
    table->setFrame({0, 64, 320, 455});
    // The rows run far beyond the table (20 rows are 1800 points high, the table 455), so it has
    // to clip them or they would be drawn under the tab bar and below the screen.
    table->masksToBounds = true;
    root->addSublayer(table);
    // Drawn once and shared by all the rows: 100 points at scale 2 are the 200 pixels.
    gfx::Image thumb = gfx::Image::draw({100, 100}, 2, [](gfx::Context& c) {
        c.fillRect({0, 0, 100, 100}, Color::fromHex("#E8D5B0"));
        c.setFillColor(Color::fromHex("#A02E2A"));
        c.fillEllipse({20, 20, 60, 60});
    });
    for (int i = 0; i < rows; ++i) {
        auto cell = ca::Layer::create();
        // Rows are 90 points high, so 455 points show five whole rows and 5 points of a sixth.
        // More rows enlarge the layer tree but not what is visible.
        cell->setFrame({0, i * 90.0, 320, 90});
        cell->setBackgroundColor(Color::white());
        auto img = ca::Layer::create();
        img->setFrame({10, 10, 70, 70});
        img->contents = thumb;
        img->setCornerRadius(4);
        img->masksToBounds = true;
        cell->addSublayer(img);
        auto title = label("精选好物 No." + std::to_string(i + 1) + " 会员专享 Vantoria Club 限时特惠",
                           {90, 8, 220, 44}, 15, Color::fromHex("#333333"));
        title->wrapped = true;
        cell->addSublayer(title);
        cell->addSublayer(
            label("¥" + std::to_string(99 + i * 7) + ".00", {90, 56, 100, 20}, 16, Color::fromHex("#E4393C")));
        cell->addSublayer(
            label("已售 " + std::to_string(1000 + i * 37) + " 件", {200, 58, 110, 18}, 12, Color::gray()));
        auto sep = ca::Layer::create();
        // Half a point is one pixel at scale 2, set on the cell's bottom edge.
        sep->setFrame({10, 89.5, 310, 0.5});
        sep->setBackgroundColor(Color::fromHex("#DDDDDD"));
        cell->addSublayer(sep);
        table->addSublayer(cell);
    }

    auto nav = ca::Layer::create();
    nav->setFrame({0, 0, 320, 64});
    nav->contents = gfx::imageNamed("nav_btn_bg");
    auto navTitle = label("会员商城", {0, 30, 320, 24}, 18, Color::white());
    navTitle->alignment = gfx::TextAlignment::Center;
    nav->addSublayer(navTitle);
    root->addSublayer(nav);

    auto tabs = ca::Layer::create();
    // The parts meet exactly: 64 for the bar plus 455 for the table is 519, and 49 more reaches
    // 568.
    tabs->setFrame({0, 519, 320, 49});
    tabs->setBackgroundColor(Color::white());
    const char* names[] = {"tab_mall_sel", "tab_shop", "tab_earn", "tab_mine"};
    const char* titles[] = {"商城", "门店", "赚钱", "我的"};
    for (int i = 0; i < 4; ++i) {
        auto icon = ca::Layer::create();
        // The offset 27.5 centres a 25-point icon in its 80-point tab: (80 - 25) / 2.
        icon->setFrame({i * 80 + 27.5, 4, 25, 25});
        icon->contents = gfx::imageNamed(names[i]);
        tabs->addSublayer(icon);
        auto t = label(titles[i], {i * 80.0, 31, 80, 14}, 10, i == 0 ? Color::fromHex("#A02E2A") : Color::gray());
        t->alignment = gfx::TextAlignment::Center;
        tabs->addSublayer(t);
    }
    root->addSublayer(tabs);
    return root;
}

void BM_RenderTableFrame(benchmark::State& state) {
    auto screen = makeScreen(int(state.range(0)));
    gfx::Context ctx({320, 568}, 2);
    for (auto _ : state) {
        // The context is reused, so each frame starts by wiping the one before.
        ctx.clearRect({0, 0, 320, 568});
        ca::render(*screen, ctx);
    }
}
// The argument name becomes part of the run's name, as in BM_RenderTableFrame/rows:20. main looks
// the times up by these strings, so the two must change together.
BENCHMARK(BM_RenderTableFrame)->ArgName("rows")->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// A window's frame as an image, as the simulator takes one: the frame's
// pixels are reused once the previous image is let go.
void BM_RenderWindowFrames(benchmark::State& state) {
    auto screen = makeScreen(20);
    // Declared outside the loop so that each pass can hand the previous frame to renderToImage;
    // the first pass hands over an empty image.
    gfx::Image frame;
    for (auto _ : state) {
        frame = ca::renderToImage(*screen, 2, std::move(frame));
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_RenderWindowFrames)->Unit(benchmark::kMillisecond);

void BM_RenderTableToPNG(benchmark::State& state) {
    auto screen = makeScreen();
    auto path = std::filesystem::temp_directory_path() / "vantoria-bench-render.png";
    for (auto _ : state) {
        if (!ca::writePNG(*screen, 2, path)) state.SkipWithError("could not write the PNG");
    }
    // Each pass writes to the same path, so this is the size of the last file, read before it is
    // removed.
    state.counters["png_bytes"] = (double)std::filesystem::file_size(path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_RenderTableToPNG)->Unit(benchmark::kMillisecond);

std::vector<std::string> mixedStrings() {
    const char* zh[] = {"会员", "商城", "优惠券", "酒店预订", "机票", "鲜花速递", "积分兑换", "满减活动"};
    const char* en[] = {"Club", "VIP", "Hotel", "Flight", "Gift card", "Vantoria", "Plus", "Express"};
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i) {
        // The three words step at different rates: i = 10 gives "优惠券 VIP ¥140.00 酒店预订". Every
        // fourth string also gets a long tail. All 1000 strings differ, because where a price
        // repeats the first word doesn't.
        std::string s = zh[i % 8];
        s += " ";
        s += en[(i / 8) % 8];
        s += " ¥" + std::to_string(10 + i * 13 % 997) + ".00 ";
        s += zh[(i / 3) % 8];
        if (i % 4 == 0) s += "，限时特惠仅剩最后几天 Limited time offer";
        out.push_back(s);
    }
    return out;
}

void BM_MeasureMixedStrings(benchmark::State& state) {
    auto strings = mixedStrings();
    gfx::Font font = gfx::Font::system(15);
    for (auto _ : state) {
        for (const auto& s : strings) benchmark::DoNotOptimize(gfx::measureText(s, font, 200));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)strings.size());
    // kIsRate divides the count by the time and kInvert turns that over, giving time per string in
    // seconds: 1000 strings in 5 ms come out as 5e-6, or five microseconds.
    state.counters["us_per_string"] = benchmark::Counter((double)state.iterations() * strings.size(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeasureMixedStrings)->Unit(benchmark::kMillisecond);

// The lucky draw's full-screen background drawn whole into a screen, as read (packed: from its rows, a
// band at a time) and unpacked; the packed draw's cost over the unpacked one is what keeping it
// packed adds to a frame.
void BM_DrawBackground(benchmark::State& state) {
    fnd::AppFolders::setResourceRoot(VT_SOURCE_DIR_DEFAULT);
    gfx::ImageCatalog::reset();
    gfx::Image background = gfx::imageNamed("lucky_bg_2");
    if (state.range(0) == 0) background.surface();  // unpacked for good
    // Reports the image's real state rather than the argument, so a run asked for as packed that
    // shows 0 here wasn't measuring packed drawing.
    state.counters["packed"] = background.isPacked() ? 1 : 0;
    gfx::Context ctx({320, 504}, 2);
    for (auto _ : state) ctx.drawImage(background, gfx::Rect{0, 0, 320, 504});
}
BENCHMARK(BM_DrawBackground)->ArgName("packed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps each frame's time so the size ratios can be printed after the table.
class FrameReporter : public benchmark::ConsoleReporter {
public:
    // The values are CPU time per iteration in each benchmark's own unit, milliseconds for those
    // registered here. Ratios hold only between benchmarks that share a unit.
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Mean and median rows are left out; with repetitions, the last run of a name is the one
        // kept.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto base = reporter.seconds.find("BM_RenderTableFrame/rows:20");
    // If a filter left out the 20-row run, there is no base to divide by and both ratios are
    // skipped. With 4.0 ms for 20 rows and 4.4 ms for 2000, the line shows 1.10.
    if (base != reporter.seconds.end() && base->second > 0)
        for (const char* rows : {"200", "2000"}) {
            auto it = reporter.seconds.find(std::string("BM_RenderTableFrame/rows:") + rows);
            if (it != reporter.seconds.end())
                std::printf("frame of %s rows / frame of 20 rows: %.2f (goal <= 1.2)\n", rows,
                            it->second / base->second);
        }
    auto unpacked = reporter.seconds.find("BM_DrawBackground/packed:0");
    auto packed = reporter.seconds.find("BM_DrawBackground/packed:1");
    // These are times, so above 1 means the packed draw is the slower one.
    if (unpacked != reporter.seconds.end() && packed != reporter.seconds.end() && unpacked->second > 0)
        std::printf("background drawn from its packed rows / unpacked: %.2f\n", packed->second / unpacked->second);
    benchmark::Shutdown();
    return 0;
}
