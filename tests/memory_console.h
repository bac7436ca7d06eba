// A console in memory, for the tests, the fuzzers and the benchmarks: its input is a text,
// handed over at most `chunk` bytes a read, so that numbers straddle the buffer's refills;
// its output is kept. It counts the reads and the writes it is asked for.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "program/console.h"

struct MemoryConsole {
    std::string input;
    std::size_t chunk;
    std::size_t delivered = 0;  // of the input, so far
    int reads = 0;
    std::string output;
    int writes = 0;  // one for each flush that had something to write
    // Large (it holds the input buffer), so on the heap.
    std::unique_ptr<Console> console = std::make_unique<Console>();

    explicit MemoryConsole(std::string text = {}, std::size_t chunkSize = kInputBufferSize)
        : input(std::move(text)), chunk(chunkSize) {
        console->in.context = this;
        console->in.read = [](void* context, char* buffer, std::size_t capacity) -> std::ptrdiff_t {
            auto& self = *static_cast<MemoryConsole*>(context);
            ++self.reads;
            const std::size_t n = std::min({capacity, self.chunk, self.input.size() - self.delivered});
            std::copy_n(self.input.data() + self.delivered, n, buffer);
            self.delivered += n;
            return static_cast<std::ptrdiff_t>(n);
        };
        console->out.context = this;
        console->out.write = [](void* context, const char* bytes, std::size_t count) {
            auto& self = *static_cast<MemoryConsole*>(context);
            ++self.writes;
            self.output.append(bytes, count);
        };
    }
    // The console points back here.
    MemoryConsole(const MemoryConsole&) = delete;
    MemoryConsole& operator=(const MemoryConsole&) = delete;

    Console& operator*() { return *console; }
    // What the source has not handed over yet.
    std::string undelivered() const { return input.substr(delivered); }
};
