// Every one of the 2^32 float bit patterns printed and compared with printf("%.6g").
// Takes minutes, so it is built only on request (RETTA_EXHAUSTIVE) and run by hand.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "program/console.h"
#include "program/number_reading.h"
#include "program/number_writing.h"

int main() {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::uint64_t> mismatches{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([t, threads, &mismatches] {
            for (std::uint64_t bits = t; bits <= UINT32_MAX; bits += threads) {
                const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
                char expected[64];
                if (value == 0.0f) {
                    std::strcpy(expected, "0");
                } else if (std::isnan(value)) {
                    std::strcpy(expected, "nan");
                } else {
                    std::snprintf(expected, sizeof expected, "%.6g", static_cast<double>(value));
                }
                char text[kNumberTextCapacity + 1];
                text[formatNumber(value, text)] = '\0';
                if (std::strcmp(text, expected) != 0 && mismatches++ < 20) {
                    std::printf("0x%08x: printed %s, printf gives %s\n", static_cast<unsigned>(bits), text, expected);
                }
            }
        });
    }
    for (std::thread& w : workers) w.join();
    std::printf("%llu mismatches in 4294967296 floats\n", static_cast<unsigned long long>(mismatches.load()));
    return mismatches == 0 ? 0 : 1;
}
