// benchmarks [NAME...]: runs each benchmark in a process of its own, and prints its ratio, limit and peak memory.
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
    double megabytes;
};

const Benchmark& named(const QString& name)
{
    for (const Benchmark* benchmark : Benchmark::all()) {
        if (benchmark->goal().name == name) return *benchmark;
    }
    throw Error("There is no benchmark called \"" + name + "\".");
}

void runHere(const QString& name)
{
    const double seconds = named(name).medianSeconds();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\n%s %ld\n", QByteArray::number(seconds, 'f', 9).constData(), usage.ru_maxrss / 1024);
}

/// Runs it only the first time that it is asked for.
Result resultOf(const QString& name)
{
    static std::map<QString, Result> results;
    if (results.contains(name)) return results[name];

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {"--one", name});
    process.waitForFinished(-1);
    const QByteArrayList figures = process.readAll().trimmed().split('\n').last().split(' ');
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || figures.size() != 2)
        throw Error(name + " failed.");
    return results[name] = {figures[0].toDouble(), figures[1].toDouble()};
}

/// Answers whether the goal was met.
bool report(const Goal& goal)
{
    try {
        const double unit = resultOf(goal.unit).seconds;
        const Result result = resultOf(goal.name);
        const double ratio = result.seconds / unit;
        const bool met = ratio <= goal.limit && result.megabytes <= mostMegabytes;
        std::printf("%-18s %7.3f %s  limit %-5g %4.0f MB%s\n", qPrintable(goal.name), ratio,
                    goal.unit == yardstick ? "Y" : "x", goal.limit, result.megabytes, met ? "" : "  OVER");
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
    std::printf("Y = %.3f s\n", resultOf(yardstick).seconds);
    return std::ranges::count_if(goals, report) == std::ssize(goals);
}

}  // namespace

int main(int argc, char** argv)
{
    startOffScreen();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments(argv + 1, argv + argc);
    try {
        if (arguments.value(0) != "--one") return reportAll(arguments) ? 0 : 1;
        runHere(arguments.value(1));
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
