// UTF-8, as the explanation quotes what was typed: one character at a time, with bytes that
// form no valid character told apart.
#pragma once

#include <cstddef>
#include <cstdint>

// One UTF-8 character at the front of `bytes`: its code point and length, or not valid.
struct Character {
    std::uint32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};

Character decode(const char* bytes, std::size_t available);
