// The merchants' map at scale: a zoomed-in frame panned a little each time, with 41 and with
// 5,000 pins spread over a city, the map placing its pins and drawing. Floor: the same pins that
// are in view drawn directly, each a pin view of its own in a plain view of the map's size.
// Goal: the frame at 5,000 pins at most 1.2 times the frame at 41.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/ca/Layer.h"
#include "platform/ca/Render.h"
#include "platform/foundation/AppFolders.h"
#include "platform/gfx/Context.h"
#include "platform/ui/MapView.h"

namespace {

constexpr double kLat = 22.54, kLon = 114.06;  // the city's centre
constexpr gfx::Rect kFrame{0, 0, 320, 400};

// n merchants: twenty in the streets the frame looks at, the rest spread over about 20 km outside
// them (the same ones first whatever n), so that both sizes have the same pins in view.
std::vector<ui::MapCoordinate> merchants(int n) {
    std::vector<ui::MapCoordinate> out;
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245 + 12345;
        return double((seed >> 8) & 0xffff) / 65536.0;
    };
    for (int i = 0; i < n; ++i) {
        double spread = i < 20 ? 0.004 : 0.2;
        ui::MapCoordinate c{kLat + (next() - 0.5) * spread * 0.9, kLon + (next() - 0.5) * spread};
        // The rest keep out of the streets in view, whose pins are the twenty.
        if (i >= 20 && std::abs(c.latitude - kLat) < 0.01 && std::abs(c.longitude - kLon) < 0.01) c.latitude += 0.02;
        out.push_back(c);
    }
    return out;
}

// Zoomed in on the centre: a few hundred metres across.
std::shared_ptr<ui::MapView> makeMap(int n) {
    fnd::AppFolders::setResourceRoot(VT_SOURCE_DIR_DEFAULT);
    auto map = ui::MapView::create(kFrame);
    map->setCenterCoordinate({kLat, kLon});
    map->setZoomLevel(19);
    map->layoutIfNeeded();
    for (auto& c : merchants(n)) {
        auto a = ui::PointAnnotation::create();
        a->coordinate = c;
        map->addAnnotation(a);
    }
    map->layoutIfNeeded();
    return map;
}

// Panned back and forth by a few points a frame, as a drag does.
ui::MapCoordinate pannedCentre(int frame) {
    double t = std::sin(frame * 0.05) * 0.0005;
    return {kLat + t, kLon + t};
}

void BM_MapPanFrame(benchmark::State& state) {
    auto map = makeMap(int(state.range(0)));
    gfx::Context ctx(kFrame.size, 2);
    int frame = 0;
    for (auto _ : state) {
        map->setCenterCoordinate(pannedCentre(frame++));
        map->layoutIfNeeded();
        ctx.clearRect(kFrame);
        ca::render(*map->layer(), ctx);
    }
}
BENCHMARK(BM_MapPanFrame)->ArgName("merchants")->Arg(41)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Floor: the pins in view at this frame (as the 5,000-pin map has them) drawn directly.
void BM_MapPanFrameFloor(benchmark::State& state) {
    auto map = makeMap(5000);
    auto plain = ui::View::create(kFrame);
    plain->setBackgroundColor(gfx::Color::rgb255(238, 235, 226));
    plain->setClipsToBounds(true);
    std::vector<std::shared_ptr<ui::PinAnnotationView>> pins;
    for (auto& a : map->annotations()) {
        auto p = map->pointForCoordinate(a->coordinate);
        if (p.x < -64 || p.x > kFrame.width() + 64 || p.y < -64 || p.y > kFrame.height() + 64) continue;
        auto v = ui::PinAnnotationView::create("");
        v->setFrame({p.x - 10, p.y - 30, 20, 30});
        plain->addSubview(v);
        pins.push_back(v);
    }
    gfx::Context ctx(kFrame.size, 2);
    int frame = 0;
    for (auto _ : state) {
        auto c = pannedCentre(frame++);
        double dx = (c.longitude - kLon) * 50000, dy = (c.latitude - kLat) * 50000;
        plain->setBounds({dx, dy, kFrame.width(), kFrame.height()});
        plain->layoutIfNeeded();
        ctx.clearRect(kFrame);
        ca::render(*plain->layer(), ctx);
    }
    state.counters["pins_in_view"] = double(pins.size());
}
BENCHMARK(BM_MapPanFrameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::map<std::string, double> cpu;
    struct Keep : benchmark::ConsoleReporter {
        std::map<std::string, double>* cpu;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (auto& r : runs) (*cpu)[r.benchmark_name()] = r.GetAdjustedCPUTime();
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    reporter.cpu = &cpu;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double small = cpu["BM_MapPanFrame/merchants:41"], large = cpu["BM_MapPanFrame/merchants:5000"];
    double floor = cpu["BM_MapPanFrameFloor"];
    if (small > 0 && large > 0)
        std::printf("the frame at 5,000 over 41 merchants: %.2fx (goal <= 1.2x); at 5,000 over the floor: %.2fx\n",
                    large / small, floor > 0 ? large / floor : 0.0);
    benchmark::Shutdown();
    return 0;
}
