/*
 * Builds the advice for a number typed with a decimal comma. afterComma cuts the digits and a
 * whole exponent out of the bytes behind the comma, and adviseComma joins them to the text in
 * front. It offers a rewritten number only if that text has no exponent and its points, if
 * present, pass groupedThousands; otherwise it says why and stops.
 */
#include "page/comma_advice.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

AfterComma afterComma(const char* bytes, std::size_t length, bool bytesCut) {
    std::size_t end = 0;
    while (end < length && isDigit(bytes[end])) {
        ++end;
    }
    if (end < length && (bytes[end] == 'e' || bytes[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < length && (bytes[exponent] == '+' || bytes[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t firstDigit = exponent;
        while (exponent < length && isDigit(bytes[exponent])) {
            ++exponent;
        }
        // Without a digit the exponent is left out: "5e3" moves `end` from 1 to 3, "5e+" leaves it
        // at 1.
        if (exponent > firstDigit) {
            end = exponent;
        }
    }
    return {{bytes, end}, bytesCut && end == length};
}

bool groupedThousands(std::string_view text) {
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::size_t lead = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++lead;
    }
    if (lead == 0 || lead > 3 || i == text.size()) {
        return false;
    }
    while (i < text.size()) {
        // Keeps text[i + k] in range: "1.000" reaches i + 4 = 5, its size, and goes on, while
        // "1.00" fails with 5 > 4.
        if (text[i] != '.' || i + 4 > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= 3; ++k) {
            if (!isDigit(text[i + k])) {
                return false;
            }
        }
        i += 4;
    }
    return true;
}

void adviseComma(Sentence& s, std::string_view before, const AfterComma& after) {
    s.append("in questo programma il separatore decimale è il punto, non la virgola");
    // Tested before the points: "1.5e3" has both, and the exponent alone already rules out a
    // rewrite.
    if (before.find_first_of("eE") != std::string_view::npos) {
        s.append(". Ma questa virgola segue l'esponente di «");
        s.append(before);
        s.append(
            "», e nella scrittura con la «e» l'esponente è sempre un numero intero. Per questo il numero non si "
            "corregge mettendo un punto al posto della virgola.");
        return;
    }
    if (before.find('.') != std::string_view::npos) {
        if (!groupedThousands(before)) {
            s.append(". Ma «");
            s.append(before);
            s.append(
                "» ha già un punto, e un numero ha un solo separatore decimale, quindi non è chiaro quale numero "
                "volessi scrivere.");
            return;
        }
        // 1.000,5 is one thousand and a half: the points group the thousands.
        s.append(", e non si usa il punto per separare le migliaia. Scrivi ");
        for (const char c : before) {
            s.append(c == '.' ? std::string_view() : std::string_view(&c, 1));
        }
    } else {
        s.append(". Scrivi ");
        s.append(before);
    }
    // Shortened alike on both sides, the sentence then ending on the ellipsis.
    const std::string_view end = after.more ? "…" : ".";
    // With "1.000" before and "5" after, this side reads 1000.5 and the other 1.000,5.
    s.append(".");
    s.append(after.digits);
    s.append(after.more ? "…" : "");
    s.append(" invece di ");
    s.append(before);
    s.append(",");
    s.append(after.digits);
    s.append(end);
}
