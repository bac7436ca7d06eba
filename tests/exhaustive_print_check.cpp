// The printer against the C library's printf("%.*g"): every one of the 2^32 float bit
// patterns at the program's 6 significant digits, at the 9 that tell floats apart and at 17
// (the labels and the readings), and 4 million generated doubles (tests/portable_generators.h)
// at each of 1 to 17 digits (the ticks and the rounded fractions). Takes long, so it is built
// only on request (RETTA_EXHAUSTIVE) and run by hand.
//
// The values come in blocks, each printed as one line with a digest of the printer's texts.
// A target whose C library is not the reference (the WebAssembly modules print with
// wasi-libc's own printf) is checked by running this program there, under Node, and
// comparing its lines with those of a native run that found no difference:
//
//   exhaustive_print_check [PART COUNT]     only the blocks b with b % COUNT == PART
//
//   (build/exhaustive_print_check 0 2 & build/exhaustive_print_check 1 2; wait) | sort > native.txt
//   (tests/wasi_run.mjs build-wasm32/exhaustive_print_check.wasm 0 2 &
//    tests/wasi_run.mjs build-wasm32/exhaustive_print_check.wasm 1 2; wait) | sort > module.txt
//   diff native.txt module.txt
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "portable_generators.h"
#include "program/number_writing.h"

namespace {

constexpr std::uint64_t kFloatBlocks = 256;  // of 2^24 floats each
constexpr std::uint64_t kFloatsPerBlock = (std::uint64_t{1} << 32) / kFloatBlocks;
constexpr std::uint64_t kDoubleBlocks = 4;  // per number of digits
constexpr std::uint64_t kDoublesPerBlock = 1'000'000;
constexpr int kFloatDigits[] = {kProgramDigits, kDigitsTellingFloatsApart, kDigitsTellingDoublesApart};

struct Text {
    char bytes[64];
    std::size_t length;
};

// The program's own numbers through the program's own call.
Text printed(double value, int digits) {
    Text text{};
    text.length = digits == kProgramDigits && static_cast<double>(static_cast<float>(value)) == value
                      ? formatNumber(static_cast<float>(value), text.bytes)
                      : formatSignificant(value, digits, text.bytes);
    return text;
}

#if !RETTA_PRINT_WITH_SNPRINTF
Text reference(double value, int digits) {
    Text text{};
    if (value == 0.0) {
        std::strcpy(text.bytes, "0");
    } else if (std::isnan(value)) {
        std::strcpy(text.bytes, "nan");
    } else {
        std::snprintf(text.bytes, sizeof text.bytes, "%.*g", digits, value);
    }
    text.length = std::strlen(text.bytes);
    return text;
}
#endif

struct Block {
    Digest digest;
    std::uint64_t differences = 0;

    void add(double value, int digits) {
        const Text text = printed(value, digits);
        digest.add(std::string_view(text.bytes, text.length));
#if !RETTA_PRINT_WITH_SNPRINTF
        // Where the printer is this C library's printf itself, only the digests can tell.
        const Text want = reference(value, digits);
        if (std::string_view(text.bytes, text.length) != std::string_view(want.bytes, want.length) &&
            differences++ < 5) {
            std::printf("%a at %d digits: printed %.*s, printf gives %s\n", value, digits,
                        static_cast<int>(text.length), text.bytes, want.bytes);
        }
#endif
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t part = 0, parts = 1;
    if (argc == 3) {
        part = std::strtoull(argv[1], nullptr, 10);
        parts = std::strtoull(argv[2], nullptr, 10);
    }
    if (argc != 1 && (argc != 3 || parts == 0 || part >= parts)) {
        std::fprintf(stderr, "usage: exhaustive_print_check [PART COUNT]\n");
        return 2;
    }
    std::uint64_t differences = 0;
    std::uint64_t index = 0;  // of the block, over all of them
    for (const int digits : kFloatDigits) {
        for (std::uint64_t b = 0; b < kFloatBlocks; ++b, ++index) {
            if (index % parts != part) continue;
            Block block;
            for (std::uint64_t bits = b * kFloatsPerBlock; bits < (b + 1) * kFloatsPerBlock; ++bits) {
                block.add(static_cast<double>(floatFromBits(static_cast<std::uint32_t>(bits))), digits);
            }
            std::printf("floats %2d digits block %3" PRIu64 " of %" PRIu64 ": digest %016" PRIx64 ", %" PRIu64
                        " differences\n",
                        digits, b, kFloatBlocks, block.digest.value, block.differences);
            std::fflush(stdout);
            differences += block.differences;
        }
    }
    for (int digits = 1; digits <= kDigitsTellingDoublesApart; ++digits) {
        for (std::uint64_t b = 0; b < kDoubleBlocks; ++b, ++index) {
            if (index % parts != part) continue;
            Block block;
            SplitMix64 random{static_cast<std::uint64_t>(1000 * digits) + b};
            for (std::uint64_t i = 0; i < kDoublesPerBlock; ++i) block.add(portableDouble(random), digits);
            std::printf("doubles %2d digits block %3" PRIu64 " of %" PRIu64 ": digest %016" PRIx64 ", %" PRIu64
                        " differences\n",
                        digits, b, kDoubleBlocks, block.digest.value, block.differences);
            std::fflush(stdout);
            differences += block.differences;
        }
    }
    return differences == 0 ? 0 : 1;
}
