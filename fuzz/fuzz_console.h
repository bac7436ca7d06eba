// A console over the fuzzer's bytes, and the check that stops a fuzzer on a wrong answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memory_console.h"

#define FUZZ_CHECK(condition)                                                               \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            __builtin_printf("check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

// The first byte picks how many bytes a read hands over, so that numbers straddle buffer
// refills; the rest is the input.
struct FuzzConsole : MemoryConsole {
    FuzzConsole(const std::uint8_t* bytes, std::size_t length)
        : MemoryConsole(length > 0 ? std::string(reinterpret_cast<const char*>(bytes) + 1, length - 1) : std::string(),
                        length == 0 || bytes[0] >= 128 ? kInputBufferSize : 1 + std::size_t{bytes[0]} % 8) {}
};
