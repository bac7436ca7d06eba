// A console over the fuzzer's bytes: input handed out a few bytes per read, output kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "program/console.h"
#include "program/number_reading.h"
#include "program/number_writing.h"

#define FUZZ_CHECK(condition)                                                               \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            __builtin_printf("check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

struct FuzzConsole {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t chunk;
    std::size_t delivered = 0;
    std::string output;
    std::unique_ptr<Console> console = std::make_unique<Console>();

    // The first byte picks the read size, so numbers straddle buffer refills.
    FuzzConsole(const std::uint8_t* bytes, std::size_t length)
        : data(length > 0 ? bytes + 1 : bytes),
          size(length > 0 ? length - 1 : 0),
          chunk(length == 0 || bytes[0] >= 128 ? kInputBufferSize : 1 + bytes[0] % 8) {
        console->in.context = this;
        console->in.read = [](void* context, char* buffer, std::size_t capacity) -> std::ptrdiff_t {
            auto& self = *static_cast<FuzzConsole*>(context);
            const std::size_t n = std::min({capacity, self.chunk, self.size - self.delivered});
            std::memcpy(buffer, self.data + self.delivered, n);
            self.delivered += n;
            return static_cast<std::ptrdiff_t>(n);
        };
        console->out.context = this;
        console->out.write = [](void* context, const char* bytes, std::size_t count) {
            static_cast<FuzzConsole*>(context)->output.append(bytes, count);
        };
    }

    std::string input() const { return std::string(reinterpret_cast<const char*>(data), size); }
};
