/*
 * Decodes one UTF-8 character by reading its length from the first byte, gathering the payload
 * bits, then checking the result.
 */
#include "page/utf8.h"

// `available` must be at least 1, since the first byte is read unchecked. Each failure returns
// length 1 and not valid.
Character decode(const char* bytes, std::size_t available) {
    const auto byte = [bytes](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    Character c;
    const std::uint32_t first = byte(0);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t least = 0;
    if (first < 0x80) {
        c.codePoint = first;
        c.valid = true;
        return c;
    }
    if ((first & 0xE0) == 0xC0) {
        length = 2, codePoint = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, codePoint = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, codePoint = first & 0x07, least = 0x10000;
    } else {
        return c;
    }
    if (length > available) {
        return c;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return c;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 2, 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // `least` rejects overlong forms: C0 80 would give 0, below 0x80.
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return c;
    }
    c.codePoint = codePoint;
    c.length = length;
    c.valid = true;
    return c;
}
