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
            if (run.run_type == Run::RT_Iteration && run.real_accumulated_time > 0)
                seconds.push_back(run.real_accumulated_time);
        }
    }

    std::vector<double> seconds;
};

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
    benchmark::RegisterBenchmark(qPrintable(goal_.name), body_)->Iterations(1)->Repetitions(goal_.repetitions);
    Stopwatch stopwatch;
    benchmark::RunSpecifiedBenchmarks(&stopwatch);
    if (std::ssize(stopwatch.seconds) != goal_.repetitions) throw Error("It did not run to its end.");
    std::ranges::sort(stopwatch.seconds);
    return stopwatch.seconds[stopwatch.seconds.size() / 2];
}

}  // namespace talvo
