#include "bench/measure.h"

#include "base/error.h"

#include <algorithm>

namespace talvo {
namespace {

class Stopwatch : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.cpu_accumulated_time > 0)
                seconds.push_back(run.cpu_accumulated_time);
        }
    }

    std::vector<double> seconds;
};

double median(std::vector<double> seconds)
{
    std::ranges::sort(seconds);
    return seconds[seconds.size() / 2];
}

/// The filter that picks the benchmark `name` alone, whatever the library appends; names hold letters and hyphens.
std::string only(const QString& name)
{
    return ('^' + name + "(/|$)").toStdString();
}

}  // namespace

Benchmark::Benchmark(Goal goal, Body body) : goal_(std::move(goal)), body_(std::move(body))
{
    all().push_back(this);
}

std::vector<const Benchmark*>& Benchmark::all()
{
    static std::vector<const Benchmark*> declared;
    return declared;
}

double Benchmark::medianSeconds() const
{
    benchmark::RegisterBenchmark(qPrintable(goal_.name), body_)
        ->Iterations(1)
        ->Repetitions(goal_.repetitions)
        ->MeasureProcessCPUTime();
    Stopwatch stopwatch;
    benchmark::RunSpecifiedBenchmarks(&stopwatch);
    if (std::ssize(stopwatch.seconds) != goal_.repetitions) throw Error("It did not run to its end.");
    return median(stopwatch.seconds);
}

std::pair<double, double> alternatedMedianSeconds(const Benchmark& benchmark, const Benchmark& unit)
{
    for (const Benchmark* each : {&benchmark, &unit})
        benchmark::RegisterBenchmark(qPrintable(each->goal_.name), each->body_)
            ->Iterations(1)
            ->Repetitions(1)
            ->MeasureProcessCPUTime();
    Stopwatch benchmarkWatch;
    Stopwatch unitWatch;
    const int repetitions = benchmark.goal_.repetitions;
    for (int pass = 0; pass < repetitions; ++pass) {
        benchmark::RunSpecifiedBenchmarks(&unitWatch, only(unit.goal_.name));
        benchmark::RunSpecifiedBenchmarks(&benchmarkWatch, only(benchmark.goal_.name));
    }
    if (std::ssize(benchmarkWatch.seconds) != repetitions || std::ssize(unitWatch.seconds) != repetitions)
        throw Error("It did not run to its end.");
    // Each run is taken against the yardstick run just before it, so that a load that comes and goes between the
    // pairs moves both sides of a ratio alike; the seconds given are the median ratio at the yardstick's median.
    std::vector<double> ratios;
    for (int pass = 0; pass < repetitions; ++pass)
        ratios.push_back(benchmarkWatch.seconds[pass] / unitWatch.seconds[pass]);
    const double unitSeconds = median(unitWatch.seconds);
    return {median(ratios) * unitSeconds, unitSeconds};
}

}  // namespace talvo
