#pragma once
// The console table, and each benchmark's CPU time per iteration kept for the ratios printed after
// it: the median over --benchmark_repetitions (the shared build machine is noisy), else the one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            std::string name = run.run_name.str();
            if (auto at = name.find("/repeats:"); at != std::string::npos) name.erase(at);
            if (run.run_type == Run::RT_Iteration)
                times_[name].push_back(run.GetAdjustedCPUTime());
            else if (run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Nothing when the benchmark did not run.
    double seconds(const std::string& name) const {
        if (auto m = medians_.find(name); m != medians_.end()) return m->second;
        auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) return 0;
        auto v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    // "what: 1.23× (goal)" when both ran.
    void ratio(const char* what, const std::string& ours, const std::string& base, const char* goal = "") const {
        const double a = seconds(ours), b = seconds(base);
        if (a > 0 && b > 0) std::printf("%s: %.2f×%s%s%s\n", what, a / b, *goal ? " (" : "", goal, *goal ? ")" : "");
    }

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};
