// A console over the fuzzer's bytes, and the check that stops a fuzzer on a wrong answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

// Whether `text` is well-formed UTF-8: every text the page shows must be.
inline bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto first = static_cast<unsigned char>(text[i]);
        const std::size_t length = first < 0x80             ? 1
                                   : (first & 0xE0) == 0xC0 ? 2
                                   : (first & 0xF0) == 0xE0 ? 3
                                   : (first & 0xF8) == 0xF0 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}
