// Cold start to the first rendered frame, headless: from making the app (folders, settings,
// window, delegate, launch) to the first snapshot of the window. The sandbox runs once outside
// the measured part, as the club's servers would.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>

#include "app/AppHost.h"
#include "core/AppInfo.h"
#include "core/DVHttpManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"

namespace {

std::filesystem::path root() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

// Both statics are initialised on the first call only, so both benchmarks share one running
// server. The comma expression runs start() and then yields true for the flag.
sandbox::Server& server() {
    static sandbox::Server s(sandbox::loadSettings(root() / "config" / "development.json"),
                             sandbox::defaultDataDir(root()));
    static bool started = (s.start(0), true);
    (void)started;
    return s;
}

// A high-water mark of this whole process, the sandbox's server included. It never falls, so a
// later benchmark reports at least the peak of an earlier one.
double peakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void coldStart(benchmark::State& state, bool guideSeen) {
    // Fetched ahead of the loop so that starting the server stays out of the timing.
    std::string gateway = server().baseUrl();
    for (auto _ : state) {
        AppHostOptions o;
        o.gateway = gateway;
        o.firstRun = true;
        AppHost host(o);
        std::string error;
        if (!host.prepare(root(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Has to come after prepare() and before launch(), so that the flag is already in place
        // when the app starts. The key carries the app's version.
        if (guideSeen) fnd::UserDefaults::standard().setBool("Guidance" + AppInfo::shortVersion(), true);
        host.launch();
        gfx::Image frame = host.window()->snapshot();
        benchmark::DoNotOptimize(frame);
        // Cancelling leftover requests is kept off the clock.
        state.PauseTiming();
        DVHttpManager::getInstantane().cancelAll();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

void BM_ColdStartToTabRoot(benchmark::State& state) { coldStart(state, true); }
void BM_ColdStartToGuidePages(benchmark::State& state) { coldStart(state, false); }

}  // namespace

// Each repetition averages five cold starts, 25 in all, and only the aggregates over the five
// repetitions are printed.
BENCHMARK(BM_ColdStartToTabRoot)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStartToGuidePages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
