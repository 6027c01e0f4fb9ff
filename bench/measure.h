// How a benchmark is declared. Any file in this folder can hold some; scripts/bench runs them.
//
//     const Benchmark trialBalance{{.name = "trial-balance", .limit = 0.5}, [](benchmark::State& state) {
//         const Directory books(largeBooks());  // Not timed.
//         for (auto _ : state) makeTrialBalance(books);
//     }};
//
// The function is called several times, for one pass of its loop each, and the median counts. Every benchmark has a
// process of its own, with a QApplication that needs no display. Commits wait for the disk, as they do for users.
// What is measured is the processor time of the process, in all its threads: on a machine that others share, the
// moments it waits for a processor or for a disk that is busy with their work would make no two runs agree.
#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <functional>
#include <utility>
#include <vector>

namespace talvo {

inline constexpr char yardstick[] = "yardstick";

struct Goal {
    QString name;
    double limit = 0;          ///< Of its time divided by that of `unit`. None for one that is only a unit.
    QString unit = yardstick;  ///< The benchmark that it is measured against.
    int repetitions = 5;
};

class Benchmark {
public:
    using Body = std::function<void(benchmark::State&)>;

    Benchmark(Goal goal, Body body);

    static std::vector<const Benchmark*>& all();

    const Goal& goal() const { return goal_; }
    /// Runs it in this process. Throws `Error` when it fails.
    double medianSeconds() const;

private:
    friend std::pair<double, double> alternatedMedianSeconds(const Benchmark&, const Benchmark&);

    Goal goal_;
    Body body_;
};

/// Runs `benchmark` and `unit` in this process by turns, one pass of each at a time, as many times as `benchmark`
/// asks, and answers its seconds, as the median of its ratios to the yardstick run beside each, and the yardstick's
/// median seconds. Throws `Error` when either fails.
std::pair<double, double> alternatedMedianSeconds(const Benchmark& benchmark, const Benchmark& unit);

}  // namespace talvo
