// The check of a line before the page hands it over, on arbitrary input: the input's last
// line is the line, what comes before it was handed over. The advice is whole and valid
// UTF-8, given exactly when the line is held, and every correction offered is a line that
// goes as it is: read after what was handed over, each of its numbers is read whole.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "fuzz_console.h"
#include "page/line_check.h"
#include "program/number_reading.h"

namespace {

void check(const std::string& handed, std::string_view line, std::size_t chunk, LineCheck& found) {
    MemoryConsole console(handed + std::string(line) + "\n", chunk);
    checkLine(*console, handed.size() - std::count(handed.begin(), handed.end(), '\r'), found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the reads' size, as for every target.
    const std::size_t chunk = size == 0 || data[0] >= 128 ? kInputBufferSize : 1 + std::size_t{data[0]} % 8;
    const std::string input = size > 1 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
    const std::size_t lastEnd = input.rfind('\n');
    const std::string handed = lastEnd == std::string::npos ? "" : input.substr(0, lastEnd + 1);
    const std::string_view line = std::string_view(input).substr(handed.size());
    if (line.find('\x1a') != std::string_view::npos) {
        return 0;  // the page never hands over a line with the byte that ends the input in it
    }

    static LineCheck found;
    check(handed, line, chunk, found);
    FUZZ_CHECK(!found.advice.cut);
    FUZZ_CHECK(validUtf8(found.advice.view()));
    FUZZ_CHECK((found.slip == page::Slip::None) == (found.advice.length == 0));
    FUZZ_CHECK(found.corrections.count <= 2);
    FUZZ_CHECK(found.slip != page::Slip::None || found.corrections.count == 0);

    static LineCheck again;
    for (std::size_t i = 0; i < found.corrections.count; ++i) {
        const std::string corrected(found.corrections.lines[i].view());
        FUZZ_CHECK(!found.corrections.lines[i].cut);
        FUZZ_CHECK(corrected.find('\n') == std::string::npos);
        check(handed, corrected, chunk, again);
        FUZZ_CHECK(again.slip == page::Slip::None);
        MemoryConsole console(handed + corrected + "\n", chunk);
        for (int k = 0; k < 4; ++k) {
            float value = 0.0f;
            const Reading reading = readCoordinate(*console, value);
            FUZZ_CHECK(!has(reading, kStoppedAtCharacter) && !has(reading, kBareExponent));
        }
    }
    return 0;
}
