// A text of bounded length built in place: the picture's labels and sentences, which
// must not allocate. What does not fit is cut off.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t Capacity>
struct TextBuffer {
    char text[Capacity] = {};
    std::size_t length = 0;
    bool cut = false;  // something appended did not fit

    void append(std::string_view more) {
        const std::size_t n = std::min(more.size(), Capacity - length);
        cut = cut || n < more.size();
        if (n == 0) {
            return;  // an empty view may have no data at all
        }
        std::memcpy(text + length, more.data(), n);
        length += n;
    }
    std::string_view view() const { return {text, length}; }
    void clear() {
        length = 0;
        cut = false;
    }
};
