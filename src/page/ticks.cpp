#include "page/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "program/decimal_to_double.h"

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
template <typename Position>
std::size_t placeTicks(double low, double side, Step step, Position toPosition, Tick* ticks) {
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
double widestLabel(const Tick* ticks, std::size_t count, const Typography& type) {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        longest = std::max(longest, ticks[i].label.label.length);
    }
    return static_cast<double>(longest) * type.charWidth;
}

}  // namespace

// Between two and ten intervals across the view, as many as leave the x labels room, on
// one row if they can, else alternating between two rows.
void layOutTicks(const Frame& frame, Picture& picture) {
    const Typography& type = picture.type;
    // Labels of neighbouring ticks keep this much room between them; under the square they
    // go on one row, or alternate between two when they are long.
    const double labelGap = 2 * type.charWidth;
    const double rowHeight = type.fontSize + 4;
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
            const std::size_t count = placeTicks(frame.left, frame.side, s, xPosition, picture.xTicks);
            const double room = wanted * s.value() * frame.scale;
            if (widestLabel(picture.xTicks, count, type) + labelGap <= room) {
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
    picture.tickStep = chosen.value();
    picture.tickExponent = static_cast<int>(chosen.exponent);
    picture.xTickCount = placeTicks(frame.left, frame.side, chosen, xPosition, picture.xTicks);
    for (std::size_t i = 0; i < picture.xTickCount; ++i) {
        PlacedText& label = picture.xTicks[i].label;
        const int row = rows == 2 ? static_cast<int>(i % 2) : 0;
        label.at = {picture.xTicks[i].position, kPlotSide + (row + 1) * rowHeight};
        label.anchor = page::Anchor::Middle;
    }
    picture.yTickCount = placeTicks(frame.top - frame.side, frame.side, chosen, yPosition, picture.yTicks);
    for (std::size_t i = 0; i < picture.yTickCount; ++i) {
        PlacedText& label = picture.yTicks[i].label;
        label.at = {-type.fontSize / 2, picture.yTicks[i].position + type.fontSize / 3};
        label.anchor = page::Anchor::End;
    }

    // Room for the labels: the y labels on the left, the x labels below, and the ends of
    // the outermost labels above and on the right.
    const double roomLeft = widestLabel(picture.yTicks, picture.yTickCount, type) + labelGap;
    const double roomAbove = type.fontSize;
    const double roomRight = widestLabel(picture.xTicks, picture.xTickCount, type) / 2 + type.charWidth;
    const double roomBelow = rows * rowHeight + type.fontSize;
    picture.bounds = {-roomLeft, -roomAbove, roomLeft + kPlotSide + roomRight, roomAbove + kPlotSide + roomBelow};
}
