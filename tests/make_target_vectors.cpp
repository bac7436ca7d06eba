// Writes tests/target_vectors.txt: numbers read, numbers printed and lines computed, with
// the answers found on x86-64 independently of the program: lines by the x87's own 80-bit
// arithmetic (checked against exact rational arithmetic), reading by the C library's
// correctly rounded strtod, printing by its printf. target_check then holds every target
// to them bit for bit.
//
//   make_target_vectors > tests/target_vectors.txt
//   make_target_vectors --compare tests/target_vectors.txt    (exit 1 if it is stale)
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exact_model.h"
#include "portable_generators.h"
#include "program/number_writing.h"
#include "random_points.h"
#include "x87_reference.h"

namespace {

std::string hex(std::uint32_t bits) {
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, bits);
    return text;
}

bool sameLine(const LineEquation& a, const LineEquation& b) {
    return a.kind == b.kind && bitsOf(a.slope) == bitsOf(b.slope) && bitsOf(lineNumber(a)) == bitsOf(lineNumber(b));
}

// The answer every target must give, from the x87; the exact model must agree.
LineEquation referenceLine(const Points& p) {
    const LineEquation line = x87SolveLine(p.x1, p.y1, p.x2, p.y2);
    if (!sameLine(line, modelLine(p.x1, p.y1, p.x2, p.y2))) {
        std::fprintf(stderr, "the x87 and the exact model disagree on %a %a %a %a\n", static_cast<double>(p.x1),
                     static_cast<double>(p.y1), static_cast<double>(p.x2), static_cast<double>(p.y2));
        std::exit(2);
    }
    return line;
}

// Lines whose intercept y1 - slope * x1 lies within a hair of a float midpoint, where
// it matters how many bits the intermediates keep. The slope is (1 + 2^-a) 2^i and x1 is
// (1 - 2^-a) 2^j, so that their product is (1 - 2^-2a) 2^(i+j): a long run of ones that
// y1 turns into a near-tie. The second point lies so far out on the line that the slope
// comes out as chosen (checked).
Points nearTiePoints(std::mt19937_64& random) {
    for (;;) {
        const auto sign = [&random] { return random() % 2 ? -1.0f : 1.0f; };
        const int a = 10 + static_cast<int>(random() % 14);
        const int i = static_cast<int>(random() % 41) - 20;
        const int j = static_cast<int>(random() % 41) - 20;
        const float slope = sign() * std::ldexp(1.0f + std::ldexp(1.0f, -a), i);
        const float x1 = sign() * std::ldexp(1.0f - std::ldexp(1.0f, -a), j);
        const auto mantissa = static_cast<float>((1u << 23) + random() % (1u << 23));
        const float y1 = sign() * std::ldexp(mantissa, i + j + static_cast<int>(random() % 3));
        const float run = std::ldexp(1.0f, j + 50 + static_cast<int>(random() % 10));
        const Points p{x1, y1, x1 + run, y1 + slope * run};
        if (x87SolveLine(p.x1, p.y1, p.x2, p.y2).slope == slope) return p;
    }
}

std::string lineRow(const Points& p) {
    const LineEquation line = referenceLine(p);
    const float number = lineNumber(line);
    return "line " + hex(bitsOf(p.x1)) + " " + hex(bitsOf(p.y1)) + " " + hex(bitsOf(p.x2)) + " " + hex(bitsOf(p.y2)) +
           " " + kindLetter(line.kind) + " " + hex(bitsOf(line.slope)) + " " + hex(bitsOf(number));
}

struct ReadResult {
    float value;
    bool failed;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What reading `text` followed by a blank must give: the reading rules applied by hand,
// digits past the 17th significant one zeroed (which drops them after the point and
// keeps their place before it), and strtod for the value.
ReadResult referenceRead(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::string number = text.substr(0, i);
    int significant = 0;
    bool sawDigit = false, sawPoint = false;
    for (; i < text.size() && (isDigit(text[i]) || (text[i] == '.' && !sawPoint)); ++i) {
        char c = text[i];
        if (c == '.') {
            sawPoint = true;
        } else {
            sawDigit = true;
            if (significant > 0 || c != '0') ++significant;
            if (significant > 17) c = '0';
        }
        number += c;
    }
    if (!sawDigit) return {0.0f, true};
    bool failed = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            number += text.substr(i, j - i);
        } else {
            failed = true;
        }
    }
    const double wide = std::strtod(number.c_str(), nullptr);
    if (std::fabs(wide) >= 0x1.ffffffp127) return {std::signbit(wide) ? -FLT_MAX : FLT_MAX, true};
    return {static_cast<float>(wide), failed};
}

std::string readRow(const std::string& text) {
    const ReadResult r = referenceRead(text);
    return "read " + text + " " + hex(bitsOf(r.value)) + " " + (r.failed ? "failed" : "good");
}

std::string referencePrint(float value) {
    char text[64];
    if (value == 0.0f) return "0";
    if (std::isnan(value)) return "nan";
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

std::string referenceSignificant(double value, int digits) {
    char text[64];
    if (value == 0.0) return "0";
    if (std::isnan(value)) return "nan";
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

std::string printRow(float value) { return "print " + hex(bitsOf(value)) + " " + referencePrint(value); }

std::string digestRow(const char* what, std::uint64_t count, std::uint64_t seed, const Digest& digest) {
    char text[128];
    std::snprintf(text, sizeof text, "digest %s %" PRIu64 " %" PRIu64 " %016" PRIx64, what, count, seed, digest.value);
    return text;
}

std::vector<std::string> makeVectors() {
    std::vector<std::string> rows = {
        "# Made by tests/make_target_vectors.cpp on x86-64; do not edit by hand.",
        "# line x1 y1 x2 y2 kind slope intercept-or-abscissa (float bits in hex)",
        "# read text value-bits state-after-reading-the-text-and-a-blank",
        "# print value-bits text",
        "# digest what count seed fnv1a-of-the-results (inputs from tests/portable_generators.h)",
    };
    std::mt19937_64 random(20261216);

    // Lines: the worked examples, then random pairs of every kind, then pairs whose
    // answer changes when the intermediates carry 53 or 113 significand bits instead of 64.
    const Points examples[] = {
        {0, 1, 0, 5},
        {2, 3, 2, -7},
        {1, 2, 3, 2},
        {1, 2, 1, 2},
        {0, 0, 1, 1},
        {1, 1, 2, -1},
        {0, -3, 1, -1},
        {1, 0, 4, 1},
        {0, 0, 1e30f, 1e-20f},
        {0, 0, 1, 1e-40f},
        {-0.0f, 1, 0, 5},
        {1, -0.0f, 3, 0},
        {1, -3e38f, 1.0000001f, 3e38f},
        {-3e38f, 3e38f, 3e38f, -3e38f},
        {1.0f - 0x1p-18f, 16777218.0f, -16777154.0f, 0.0f},
    };
    for (const Points& p : examples) rows.push_back(lineRow(p));
    for (int i = 0; i < 3000; ++i) rows.push_back(lineRow(randomPoints(random)));
    int unlikeDouble = 0, unlikeQuad = 0;
    for (long tries = 0; (unlikeDouble < 200 || unlikeQuad < 200) && tries < 10'000'000; ++tries) {
        const Points p = nearTiePoints(random);
        const LineEquation x87 = x87SolveLine(p.x1, p.y1, p.x2, p.y2);
        const bool differsFromDouble = !sameLine(x87, solveLineWith<double>(p.x1, p.y1, p.x2, p.y2));
#if defined(__SIZEOF_FLOAT128__)
        const bool differsFromQuad = !sameLine(x87, solveLineWith<__float128>(p.x1, p.y1, p.x2, p.y2));
#else
        const bool differsFromQuad = false;
#endif
        if ((differsFromDouble && unlikeDouble < 200) || (differsFromQuad && unlikeQuad < 200)) {
            unlikeDouble += differsFromDouble;
            unlikeQuad += differsFromQuad;
            rows.push_back(lineRow(p));
        }
    }
    if (unlikeDouble < 200 || unlikeQuad < 200) {
        std::fprintf(stderr, "found only %d and %d lines that tell 64 bits from 53 and 113\n", unlikeDouble,
                     unlikeQuad);
        std::exit(2);
    }

    // Reading: the rules' own cases, decimals near float midpoints (where rounding to
    // double first decides the float), then numbers of every shape.
    const char* texts[] = {"3",
                           "-2.5",
                           "+4",
                           "1e3",
                           "1E-2",
                           ".5",
                           "5.",
                           "1,5",
                           "0x10",
                           "1.5.6",
                           "abc",
                           "1e",
                           "2.5E-x",
                           "1e-50",
                           "-1e-50",
                           "-0",
                           "-",
                           ".",
                           "-.e5",
                           "+-3",
                           "inf",
                           "nan",
                           "1e400",
                           "-1e39",
                           "3.4028235e38",
                           "3.4028235677973362e38",
                           "3.4028235677973366e38",
                           "1e-45",
                           "7e-46",
                           "7.1e-46",
                           "1.00000005960464477539062500001",
                           "1.0000000596046448",
                           "1.0000000596046450",
                           "123456789012345678901234567890",
                           "0.00000000000000000000012345678901234567890",
                           "5e-99999999999999999999999999",
                           "-5e99999999999999999999999999"};
    for (const char* text : texts) rows.push_back(readRow(text));
    // Products digits * 10^p whose nearest double lies just above the midpoint between a
    // float midpoint and the next double: an x87 rounds them to 64 bits first, lands on
    // that double midpoint, goes to the even double (the float midpoint) and then to the
    // other float. The 15-digit ones meet the program's own fast path, the 16-digit ones
    // the library's.
    const char* doubleRoundingTraps[] = {"294346266830077e22",  "516278737866844e22",  "392261979997989e21",
                                         "394697532941840e21",  "251002115758957e22",  "6802893849197002e22",
                                         "4675209248665611e22", "5550591962436336e22", "4007696545836876e21",
                                         "3462554814064128e21", "3624784301104236e21", "4044397447172440e20",
                                         "5364894816360934e20", "5011209206954506e20"};
    for (const char* text : doubleRoundingTraps) rows.push_back(readRow(text));
    rows.push_back(readRow("1" + std::string(5000, '0') + "e-5000"));
    rows.push_back(readRow("0." + std::string(5000, '0') + "25e5001"));
    for (int i = 0; i < 1000; ++i) {
        const float f = std::fabs(anyFiniteFloat(random));
        if (f == FLT_MAX) continue;
        const double midpoint = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, INFINITY))) / 2;
        for (const double d : {midpoint, std::nextafter(midpoint, 0.0), std::nextafter(midpoint, INFINITY)}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", d);
            rows.push_back(readRow(text));
        }
    }
    SplitMix64 textRandom{7};
    for (int i = 0; i < 3000; ++i) rows.push_back(readRow(portableDecimal(textRandom)));

    // Printing: the table's values, then any bit pattern.
    const float printed[] = {0.0f,     -0.0f,     1,        -2.5f,      0.1f,
                             2.0f / 3, 1.0f / 3,  123.456f, 12345.678f, 100000,
                             123456,   999999.5f, 1234567,  1234565,    0.0001f,
                             0.00001f, 0.000025f, FLT_MAX,  FLT_MIN,    std::nextafter(0.0f, 1.0f),
                             INFINITY, -INFINITY};
    for (const float f : printed) rows.push_back(printRow(f));
    for (int i = 0; i < 3000; ++i) rows.push_back(printRow(std::bit_cast<float>(static_cast<std::uint32_t>(random()))));

    // Bulk checks, recorded as digests.
    {
        constexpr std::uint64_t kCount = 1'000'000, kSeed = 1;
        SplitMix64 r{kSeed};
        Digest digest;
        for (std::uint64_t i = 0; i < kCount; ++i) {
            // The x87 alone here: a million rounds of the exact model would take minutes.
            const Points p = portablePoints(r);
            const LineEquation line = x87SolveLine(p.x1, p.y1, p.x2, p.y2);
            digest.add(line);
        }
        rows.push_back(digestRow("line", kCount, kSeed, digest));
    }
    {
        constexpr std::uint64_t kCount = 300'000, kSeed = 2;
        SplitMix64 r{kSeed};
        Digest digest;
        for (std::uint64_t i = 0; i < kCount; ++i) {
            const ReadResult result = referenceRead(portableDecimal(r));
            digest.addRead(bitsOf(result.value), result.failed);
        }
        rows.push_back(digestRow("read", kCount, kSeed, digest));
    }
    {
        constexpr std::uint64_t kCount = 1'000'000, kSeed = 3;
        SplitMix64 r{kSeed};
        Digest digest;
        for (std::uint64_t i = 0; i < kCount; ++i) {
            digest.add(referencePrint(floatFromBits(static_cast<std::uint32_t>(r.next()))));
        }
        rows.push_back(digestRow("print", kCount, kSeed, digest));
    }
    // The printer of labels and ticks on floats, at the nine digits that tell floats apart and
    // at 17; and on doubles (ticks, rounded fractions) at every number of digits it is given.
    for (const int digits : {9, 17}) {
        constexpr std::uint64_t kCount = 200'000;
        const std::uint64_t seed = 100 + static_cast<std::uint64_t>(digits);
        SplitMix64 r{seed};
        Digest digest;
        for (std::uint64_t i = 0; i < kCount; ++i) {
            const float value = floatFromBits(static_cast<std::uint32_t>(r.next()));
            digest.add(referenceSignificant(static_cast<double>(value), digits));
        }
        rows.push_back(digestRow(("float-" + std::to_string(digits)).c_str(), kCount, seed, digest));
    }
    for (int digits = 1; digits <= kDigitsTellingDoublesApart; ++digits) {
        constexpr std::uint64_t kCount = 100'000;
        const std::uint64_t seed = 200 + static_cast<std::uint64_t>(digits);
        SplitMix64 r{seed};
        Digest digest;
        for (std::uint64_t i = 0; i < kCount; ++i) digest.add(referenceSignificant(portableDouble(r), digits));
        rows.push_back(digestRow(("double-" + std::to_string(digits)).c_str(), kCount, seed, digest));
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (!kX87LongDouble) {
        std::fprintf(stderr, "the vectors come from the x87's 80-bit long double, which this target lacks\n");
        return 2;
    }
    std::string text;
    for (const std::string& row : makeVectors()) text += row + "\n";
    if (argc == 3 && std::strcmp(argv[1], "--compare") == 0) {
        std::ifstream file(argv[2], std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (stored != text) {
            std::fprintf(stderr, "%s is not what make_target_vectors makes now; regenerate it\n", argv[2]);
            return 1;
        }
        std::puts("the vectors are current");
        return 0;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}
