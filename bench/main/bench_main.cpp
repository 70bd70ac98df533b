// The main of both benchmark programs: the Qt application first, then the benchmarks, then
// the application closed before main returns, and with it every benchObject.
#include "bench/bench_qt.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    caelora::ensureBenchApp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete QCoreApplication::instance();
    return 0;
}
