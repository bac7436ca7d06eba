#include "page/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "program/decimal_to_double.h"
#include "program/number_writing.h"

namespace {

// Tick spacings are 1, 2 or 5 times a power of ten, kept as digit and exponent so that
// every tick's value is an exact decimal.
struct Step {
    std::uint64_t digit;
    std::int64_t exponent;
    double value() const { return nearestDouble(digit, 1, exponent); }
    Step next() const {
        return digit == 1 ? Step{2, exponent} : digit == 2 ? Step{5, exponent} : Step{1, exponent + 1};
    }
};

int decimalDigits(std::uint64_t n) {
    int digits = 1;
    for (; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}

// The ticks at the multiples of `step` from `low` to `low + side`; `toPosition` places a
// value on the square.
template <typename ToPosition>
std::size_t placeTicks(double low, double side, Step step, ToPosition toPosition, Tick* ticks) {
    const double spacing = step.value();
    const auto first = static_cast<std::int64_t>(std::ceil(low / spacing));
    const auto last = static_cast<std::int64_t>(std::floor((low + side) / spacing));
    std::size_t count = 0;
    for (std::int64_t k = first; k <= last && count < kMaxTicks; ++k) {
        const std::uint64_t digits = static_cast<std::uint64_t>(k < 0 ? -k : k) * step.digit;
        const int digitCount = decimalDigits(digits);
        const double magnitude = nearestDouble(digits, digitCount, step.exponent);
        const double value = k < 0 ? -magnitude : magnitude;
        const double position = toPosition(value);
        if (position < -0.5 || position > kPlotSide + 0.5) {
            continue;  // just outside, where the division above rounded inwards
        }
        Tick& tick = ticks[count++];
        tick = Tick{};
        tick.position = position;
        // A value with its zeros up to the point, 200 rather than 2e+02, while a double
        // still prints that many digits exactly; beyond, in exponent form.
        const std::int64_t positional = digitCount + std::max<std::int64_t>(0, step.exponent);
        const int shown = positional <= 15 ? static_cast<int>(positional) : digitCount;
        char text[kNumberTextCapacity];
        tick.label.label.append(std::string_view(text, formatSignificant(value, shown, text)));
    }
    return count;
}

// How wide the widest label is.
double widestLabel(const TickRow& row, const Typography& type) {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < row.count; ++i) {
        longest = std::max(longest, row.ticks[i].label.label.length);
    }
    return static_cast<double>(longest) * type.charWidth;
}

// Labels of neighbouring ticks keep this much room between them; under the square they go
// on one row, or alternate between two when they are long.
double labelGap(const Typography& type) { return 2 * type.charWidth; }
double rowHeight(const Typography& type) { return type.fontSize + 4; }

}  // namespace

// Between two and ten intervals across the view, as many as leave the x labels room, on
// one row if they can, else alternating between two rows.
TickLayout layOutTicks(const Frame& frame, const Typography& type) {
    TickLayout layout;
    const auto xPosition = [&frame](double value) { return frame.x(value); };
    const auto yPosition = [&frame](double value) { return frame.y(value); };
    Step step{1, static_cast<std::int64_t>(std::floor(std::log10(frame.side))) - 2};
    while (frame.side / step.value() > 10) {
        step = step.next();
    }
    Step chosen = step;
    int rows = 0;
    for (int wanted = 1; wanted <= 2 && rows == 0; ++wanted) {
        for (Step s = step; frame.side / s.value() >= 2; s = s.next()) {
            layout.x.count = placeTicks(frame.left, frame.side, s, xPosition, layout.x.ticks);
            const double room = wanted * s.value() * frame.scale;
            if (widestLabel(layout.x, type) + labelGap(type) <= room) {
                chosen = s;
                rows = wanted;
                break;
            }
        }
    }
    if (rows == 0) {
        rows = 2;  // nothing leaves room: the widest spacing, on two rows
        while (frame.side / chosen.next().value() >= 2) {
            chosen = chosen.next();
        }
    }
    layout.step = chosen.value();
    layout.exponent = static_cast<int>(chosen.exponent);
    layout.rowsUnderneath = rows;
    layout.x.count = placeTicks(frame.left, frame.side, chosen, xPosition, layout.x.ticks);
    for (std::size_t i = 0; i < layout.x.count; ++i) {
        PlacedText& label = layout.x.ticks[i].label;
        const int row = rows == 2 ? static_cast<int>(i % 2) : 0;
        label.at = {layout.x.ticks[i].position, kPlotSide + (row + 1) * rowHeight(type)};
        label.anchor = page::Anchor::Middle;
    }
    layout.y.count = placeTicks(frame.top - frame.side, frame.side, chosen, yPosition, layout.y.ticks);
    for (std::size_t i = 0; i < layout.y.count; ++i) {
        PlacedText& label = layout.y.ticks[i].label;
        label.at = {-type.fontSize / 2, layout.y.ticks[i].position + type.fontSize / 3};
        label.anchor = page::Anchor::End;
    }
    return layout;
}

// Room for the labels: the y labels on the left, the x labels below, and the ends of the
// outermost labels above and on the right.
Bounds boundsAround(const TickLayout& ticks, const Typography& type) {
    const double roomLeft = widestLabel(ticks.y, type) + labelGap(type);
    const double roomAbove = type.fontSize;
    const double roomRight = widestLabel(ticks.x, type) / 2 + type.charWidth;
    const double roomBelow = ticks.rowsUnderneath * rowHeight(type) + type.fontSize;
    return {-roomLeft, -roomAbove, roomLeft + kPlotSide + roomRight, roomAbove + kPlotSide + roomBelow};
}
