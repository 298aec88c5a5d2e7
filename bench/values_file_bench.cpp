// Reading a values file (--werte) of 10,000 to 160,000 "PART=VALUE" lines and
// looking every part up in it: both grow linearly with the lines (the
// complexity line of the report says so), where the duplicate check once
// scanned every earlier line.

#include <benchmark/benchmark.h>

#include <string>

#include "bom/missing_values.h"

namespace {

std::string valuesFile(int lines) {
    std::string text = "\xEF\xBB\xBF# Werte\r\n";
    for (int n = 1; n <= lines; ++n) text += "R" + std::to_string(n) + "=" + std::to_string(n % 97) + "k\r\n";
    return text;
}

void readAndLookUp(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string text = valuesFile(lines);
    for (auto _ : state) {
        const MissingValues values = parseMissingValues(text, "werte.txt");
        std::size_t found = 0;
        for (int n = 1; n <= lines; n += 7) found += valueFor(values, "R" + std::to_string(n)).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(lines);
}

BENCHMARK(readAndLookUp)->RangeMultiplier(2)->Range(10000, 160000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
