// benchmarks [NAME...]: runs each benchmark in a process of its own, and prints its ratio, limit and peak memory.
// In that process the benchmark's runs alternate with those of its unit, and the two medians are divided: a machine
// that is busy for a moment slows both alike, so the ratio holds where a unit measured once would not.
// benchmarks --one NAME runs one in this process, which suits a profiler, and prints its seconds and peak megabytes.
#include "base/error.h"
#include "bench/measure.h"
#include "tools/driver/driver.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>
#include <map>
#include <sys/resource.h>

using namespace talvo;

namespace {

constexpr double mostMegabytes = 300;

struct Result {
    double seconds;
    double unitSeconds;
    double megabytes;
};

const Benchmark& named(const QString& name)
{
    for (const Benchmark* benchmark : Benchmark::all()) {
        if (benchmark->goal().name == name) return *benchmark;
    }
    throw Error("There is no benchmark called \"" + name + "\".");
}

QByteArray figure(double seconds)
{
    return QByteArray::number(seconds, 'f', 9);
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void runHere(const QString& name)
{
    const double seconds = named(name).medianSeconds();
    std::printf("\n%s %ld\n", figure(seconds).constData(), peakMegabytes());
}

/// Prints the median seconds of `name`, those of `unit`, and the peak megabytes.
void runAgainstUnit(const QString& name, const QString& unit)
{
    const auto [seconds, unitSeconds] = alternatedMedianSeconds(named(name), named(unit));
    std::printf("\n%s %s %ld\n", figure(seconds).constData(), figure(unitSeconds).constData(), peakMegabytes());
}

/// Runs it only the first time that it is asked for.
Result resultOf(const Goal& goal)
{
    static std::map<QString, Result> results;
    if (results.contains(goal.name)) return results[goal.name];

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {"--against", goal.name, goal.unit});
    process.waitForFinished(-1);
    const QByteArrayList figures = process.readAll().trimmed().split('\n').last().split(' ');
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || figures.size() != 3)
        throw Error(goal.name + " failed.");
    return results[goal.name] = {figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble()};
}

/// Answers whether the goal was met.
bool report(const Goal& goal)
{
    try {
        const Result result = resultOf(goal);
        const double ratio = result.seconds / result.unitSeconds;
        const bool met = ratio <= goal.limit && result.megabytes <= mostMegabytes;
        std::printf("%-18s %7.3f %s  limit %-5g %4.0f MB  (%s %.3f s)%s\n", qPrintable(goal.name), ratio,
                    goal.unit == yardstick ? "Y" : "x", goal.limit, result.megabytes,
                    goal.unit == yardstick ? "Y =" : qPrintable(goal.unit), result.unitSeconds, met ? "" : "  OVER");
        return met;
    } catch (const Error& error) {
        std::printf("%s\n", error.what());
        return false;
    }
}

bool reportAll(const QStringList& names)
{
    std::vector<Goal> goals;
    for (const QString& name : names) goals.push_back(named(name).goal());
    for (const Benchmark* benchmark : Benchmark::all()) {
        if (names.isEmpty() && benchmark->goal().limit > 0) goals.push_back(benchmark->goal());
    }
    return std::ranges::count_if(goals, report) == std::ssize(goals);
}

}  // namespace

int main(int argc, char** argv)
{
    startOffScreen();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments(argv + 1, argv + argc);
    try {
        if (arguments.value(0) == "--one")
            runHere(arguments.value(1));
        else if (arguments.value(0) == "--against")
            runAgainstUnit(arguments.value(1), arguments.value(2));
        else
            return reportAll(arguments) ? 0 : 1;
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
