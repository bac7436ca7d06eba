// Reading a coordinate, writing a number and solving a line, each beside the nearest
// standard-library call, or the x87's own arithmetic, on the same data.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "memory_console.h"
#include "program/console.h"
#include "program/line_equation.h"
#include "program/number_reading.h"
#include "program/number_writing.h"
#include "x87_reference.h"

namespace {

constexpr std::string_view kCoordinate = "-123.4567";
constexpr float kValue = -123.4567f;

void readCoordinateFromBuffer(benchmark::State& state) {
    // The number already in the buffer, with a blank after it, as typed, so the read ends
    // without asking for more: what is timed is the reading alone.
    MemoryConsole memory;
    Console* const console = memory.console.get();
    std::memcpy(console->in.buffer, kCoordinate.data(), kCoordinate.size());
    console->in.buffer[kCoordinate.size()] = ' ';
    for (auto _ : state) {
        console->in.position = 0;
        console->in.end = kCoordinate.size() + 1;
        float value = 0.0f;
        readCoordinate(*console, value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(readCoordinateFromBuffer);

void stdFromChars(benchmark::State& state) {
    for (auto _ : state) {
        float value = 0.0f;
        std::from_chars(kCoordinate.data(), kCoordinate.data() + kCoordinate.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(stdFromChars);

void formatNumberSixDigits(benchmark::State& state) {
    char text[kNumberTextCapacity];
    float value = kValue;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(formatNumber(value, text));
    }
}
BENCHMARK(formatNumberSixDigits);

void stdToCharsSixDigits(benchmark::State& state) {
    char text[kNumberTextCapacity];
    float value = kValue;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(
            std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 6));
    }
}
BENCHMARK(stdToCharsSixDigits);

template <LineEquation (*solve)(float, float, float, float)>
void solveGeneralLine(benchmark::State& state) {
    float x1 = 1.0f, y1 = 0.0f, x2 = 4.0f, y2 = 1.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x1);
        benchmark::DoNotOptimize(y2);
        benchmark::DoNotOptimize(solve(x1, y1, x2, y2));
    }
}
// The portable 64-bit integer arithmetic, and the x87's own 80-bit long double doing the same.
BENCHMARK(solveGeneralLine<solveLine>)->Name("solveLine");
BENCHMARK(solveGeneralLine<x87SolveLine>)->Name("solveLineOnTheX87");

}  // namespace

BENCHMARK_MAIN();
