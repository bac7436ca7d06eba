#include "page/picture.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "page/clipping.h"
#include "page/crossings.h"
#include "page/marker_labels.h"
#include "program/equation_text.h"
#include "program/number_writing.h"

namespace {

// The smallest size at which a text may come out on the screen, in CSS pixels, and the
// size the picture's texts take where the page has room for it at one pixel a unit.
constexpr double kSmallestShownFont = 10.25;
constexpr double kFontSize = 11.0;
constexpr double kMarkerRadius = 4.0;

double widen(float value) { return static_cast<double>(value); }

// A coordinate with as many significant digits as the ticks have places: its last digit in
// the ticks' last place, so that a label never contradicts the axis beside it; never fewer
// than the program prints (or `fewest`, where two labels need more to differ), nor more than
// tell floats apart.
void appendCoordinate(Label& label, float value, int tickExponent, int fewest) {
    int digits = fewest;
    if (value != 0.0f) {
        const auto exponent = static_cast<int>(std::floor(std::log10(std::fabs(widen(value)))));
        digits = std::clamp(exponent - tickExponent + 1, fewest, kDigitsTellingFloatsApart);
    }
    char text[kNumberTextCapacity];
    label.append(std::string_view(text, formatSignificant(widen(value), digits, text)));
}

// "(1, -2.5)", each coordinate with at least `fewestX` and `fewestY` digits.
void writeCoordinates(Marker& marker, int tickExponent, int fewestX, int fewestY) {
    Label& label = marker.label.label;
    label = Label{};
    label.append("(");
    appendCoordinate(label, marker.x, tickExponent, fewestX);
    label.append(", ");
    appendCoordinate(label, marker.y, tickExponent, fewestY);
    label.append(")");
}

Marker markerAt(const Frame& frame, page::Role role, float x, float y, int tickExponent) {
    Marker marker;
    marker.role = role;
    marker.x = x;
    marker.y = y;
    marker.at = {frame.x(widen(x)), frame.y(widen(y))};
    marker.shown = marker.at.x >= 0.0 && marker.at.x <= kPlotSide && marker.at.y >= 0.0 && marker.at.y <= kPlotSide;
    writeCoordinates(marker, tickExponent, kProgramDigits, kProgramDigits);
    return marker;
}

// Two markers of different points never share a label: where two would print alike, a
// coordinate in which their points differ gets, in every label, the digits that tell them
// apart, up to those that tell any two floats apart.
void tellLabelsApart(Marker (&markers)[kMarkers], int tickExponent) {
    int fewestX = kProgramDigits;
    int fewestY = kProgramDigits;
    while (fewestX < kDigitsTellingFloatsApart || fewestY < kDigitsTellingFloatsApart) {
        bool xAlike = false;
        bool yAlike = false;
        for (std::size_t i = 0; i < kMarkers; ++i) {
            for (std::size_t j = i + 1; j < kMarkers; ++j) {
                const Marker& a = markers[i];
                const Marker& b = markers[j];
                if (!a.shown || !b.shown || (a.x == b.x && a.y == b.y) ||
                    a.label.label.view() != b.label.label.view()) {
                    continue;
                }
                xAlike = xAlike || a.x != b.x;
                yAlike = yAlike || a.y != b.y;
            }
        }
        if (!xAlike && !yAlike) {
            return;
        }
        // One digit more at a time, to x first where its values differ, so that no label is
        // longer than it needs to be.
        if (xAlike && fewestX < kDigitsTellingFloatsApart) {
            ++fewestX;
        } else {
            ++fewestY;
        }
        for (Marker& marker : markers) {
            writeCoordinates(marker, tickExponent, fewestX, fewestY);
        }
    }
}

// The text alternative: the line and its points, as the program prints them, then what this
// view shows: the ticks' range on each axis, and the points and crossings in it, labelled as
// the picture labels them. "Grafico della retta y = 2 * x + 1, per i punti (0, 1) e (1, 3).
// In questa vista, con tacche da -1 a 2 sull'asse x e da 0 a 3 sull'asse y, si vedono il
// punto (0, 1), il punto (1, 3) e l'intersezione con l'asse x (-0.5, 0)."
void writeTitle(const LineEquation& line, const TwoPoints& points, Picture& picture) {
    auto& title = picture.title;
    char equation[kEquationTextCapacity];
    title.append("Grafico della retta ");
    title.append(std::string_view(equation, formatEquation(line, equation)));
    title.append(", per i punti ");
    // The points as the program prints them.
    char text[kNumberTextCapacity];
    const auto point = [&](float x, float y) {
        title.append("(");
        title.append(std::string_view(text, formatNumber(x, text)));
        title.append(", ");
        title.append(std::string_view(text, formatNumber(y, text)));
        title.append(")");
    };
    point(points.x1, points.y1);
    title.append(" e ");
    point(points.x2, points.y2);
    title.append(". In questa vista, con tacche da ");
    const auto range = [&title](const TickRow& row, std::string_view axis) {
        if (row.count == 0) {
            title.append("nessuna");
            title.append(axis);
            return;
        }
        title.append(row.ticks[0].label.label.view());
        title.append(" a ");
        title.append(row.ticks[row.count - 1].label.label.view());
        title.append(axis);
    };
    range(picture.ticks.x, " sull'asse x e da ");
    range(picture.ticks.y, " sull'asse y, ");
    std::string_view named[kMarkers];
    std::size_t count = 0;
    for (std::size_t i = 0; i < kMarkers; ++i) {
        if (picture.markers[i].shown) {
            named[count++] = i < kYIntercept    ? "il punto "
                             : i == kYIntercept ? "l'intersezione con l'asse y "
                                                : "l'intersezione con l'asse x ";
        }
    }
    if (count == 0) {
        title.append("non si vede nessuno dei due punti.");
        return;
    }
    title.append(count == 1 ? "si vede " : "si vedono ");
    for (std::size_t i = 0, k = 0; i < kMarkers; ++i) {
        if (!picture.markers[i].shown) {
            continue;
        }
        title.append(k == 0 ? "" : k + 1 == count ? " e " : ", ");
        title.append(named[k]);
        title.append(picture.markers[i].label.label.view());
        ++k;
    }
    title.append(".");
}

// A label wider than the square (long numbers in a large font, on a phone) cannot lie inside
// it: the area shown grows to take it in, so that none is cut off.
void takeInTheLabels(Picture& picture) {
    Bounds& b = picture.bounds;
    for (const Marker& marker : picture.markers) {
        if (!marker.shown) {
            continue;
        }
        const PlacedText& text = marker.label;
        const double width = static_cast<double>(text.label.length) * picture.type.charWidth;
        const double left = text.anchor == page::Anchor::Start    ? text.at.x
                            : text.anchor == page::Anchor::Middle ? text.at.x - width / 2
                                                                  : text.at.x - width;
        const double right = std::max(b.left + b.width, left + width);
        const double bottom = std::max(b.top + b.height, text.at.y + picture.type.descent);
        b.left = std::min(b.left, left);
        b.top = std::min(b.top, text.at.y - picture.type.ascent);
        b.width = right - b.left;
        b.height = bottom - b.top;
    }
}

// The line is drawn, or the note says why not.
void drawLine(const Frame& frame, const TwoPoints& points, const LineEquation& line, Picture& picture) {
    const PlaneLine plane = widen(line);
    if (plane.kind != LineKind::Vertical && !std::isfinite(plane.intercept)) {
        picture.line = page::LineShown::InterceptNotFinite;
        picture.note.append(
            "Retta non disegnata: la sua ordinata all'origine è troppo grande per essere rappresentata.");
    } else if (distanceFromLine(frame, plane, widen(points.x1), widen(points.y1)) > kFaithfulDistance ||
               distanceFromLine(frame, plane, widen(points.x2), widen(points.y2)) > kFaithfulDistance) {
        picture.line = page::LineShown::RoundingVisible;
        picture.note.append(
            "Retta non disegnata: a questa scala gli arrotondamenti dell'equazione la staccherebbero dai punti.");
    } else if (!clipLine(frame, plane, picture.drawn)) {
        picture.line = page::LineShown::OutOfView;
        picture.note.append("La retta passa fuori da questa vista.");
    }
}

// The crossings that are worth it are marked, and every marker's label placed; the
// crossings give way where their labels would leave the points' unreadable.
void markCrossingsAndPlaceLabels(const Frame& frame, const TwoPoints& points, const LineEquation& line,
                                 Picture& picture) {
    const Crossings crossings = crossingsOf(line, points);
    const int exponent = picture.ticks.exponent;
    if (crossings.withYAxis.exists) {
        picture.markers[kYIntercept] =
            markerAt(frame, page::Role::Intercept, crossings.withYAxis.x, crossings.withYAxis.y, exponent);
    }
    if (crossings.withXAxis.exists) {
        picture.markers[kXIntercept] =
            markerAt(frame, page::Role::Intercept, crossings.withXAxis.x, crossings.withXAxis.y, exponent);
    }
    if (picture.line == page::LineShown::Drawn) {
        keepWorthwhileCrossings(frame, line, picture.type, picture.markers);
    } else {
        picture.markers[kYIntercept].shown = false;
        picture.markers[kXIntercept].shown = false;
    }
    // Crossings that meet at this scale are marked once, by the one on the y axis.
    Marker& withY = picture.markers[kYIntercept];
    Marker& withX = picture.markers[kXIntercept];
    if (withY.shown && withX.shown &&
        std::hypot(withY.at.x - withX.at.x, withY.at.y - withX.at.y) < 2 * picture.type.markerRadius) {
        withX.shown = false;
    }
    tellLabelsApart(picture.markers, exponent);
    Segment lines[3];
    std::size_t lineCount = 0;
    const bool drawn = picture.line == page::LineShown::Drawn;
    if (drawn) {
        lines[lineCount++] = picture.drawn;
    }
    if (picture.xAxisShown) {
        lines[lineCount++] = {{0.0, picture.xAxisY}, {kPlotSide, picture.xAxisY}};
    }
    if (picture.yAxisShown) {
        lines[lineCount++] = {{picture.yAxisX, 0.0}, {picture.yAxisX, kPlotSide}};
    }
    // Where the labels cannot all keep the rules, a crossing's marker gives way, the x axis's
    // first, and the labels are placed again.
    int broken = placeMarkerLabels(picture.markers, picture.type, lines, lineCount, drawn);
    for (const std::size_t crossing : {kXIntercept, kYIntercept}) {
        if (broken == 0) {
            break;
        }
        picture.markers[crossing].shown = false;
        broken = placeMarkerLabels(picture.markers, picture.type, lines, lineCount, drawn);
    }
    takeInTheLabels(picture);
}

// The equation on a line of its own under everything else, half a line below it; the bounds
// grow to take it in, wider where it is wider than they are.
void writeCaption(const LineEquation& line, Picture& picture) {
    char equation[kEquationTextCapacity];
    picture.caption.append(std::string_view(equation, formatEquation(line, equation)));
    const Typography& type = picture.type;
    Bounds& b = picture.bounds;
    picture.captionAt = {b.left, b.top + b.height + 0.5 * type.fontSize + type.ascent};
    b.height += 0.5 * type.fontSize + type.ascent + type.descent;
    b.width = std::max(b.width, static_cast<double>(picture.caption.length) * type.charWidth);
}

Picture layOutIn(const TwoPoints& points, const LineEquation& line, const View& view, const Typography& type) {
    const Frame frame = frameOf(view);
    Picture picture;
    picture.view = view;
    picture.type = type;
    picture.canZoomIn = canZoomIn(view);
    picture.canZoomOut = canZoomOut(view);

    picture.ticks = layOutTicks(frame, type);
    picture.bounds = boundsAround(picture.ticks, type);
    picture.xAxisShown = frame.top >= 0.0 && frame.top - frame.side <= 0.0;
    picture.xAxisY = frame.y(0.0);
    picture.yAxisShown = frame.left <= 0.0 && frame.left + frame.side >= 0.0;
    picture.yAxisX = frame.x(0.0);

    picture.markers[0] = markerAt(frame, page::Role::Point, points.x1, points.y1, picture.ticks.exponent);
    picture.markers[1] = markerAt(frame, page::Role::Point, points.x2, points.y2, picture.ticks.exponent);
    drawLine(frame, points, line, picture);
    markCrossingsAndPlaceLabels(frame, points, line, picture);
    writeTitle(line, points, picture);
    writeCaption(line, picture);
    return picture;
}

}  // namespace

Typography typographyOf(double fontSize) {
    Typography type;
    type.fontSize = fontSize;
    type.charWidth = 0.6 * fontSize;
    type.ascent = 0.8 * fontSize;
    type.descent = 0.25 * fontSize;
    type.markerRadius = kMarkerRadius * fontSize / kFontSize;
    return type;
}

double unitsPerPixel(const Picture& picture, double availableWidth) {
    return availableWidth > 0.0 && picture.bounds.width > availableWidth ? picture.bounds.width / availableWidth : 1.0;
}

Picture layOutPicture(const TwoPoints& points, const LineEquation& line, const View& view, double availableWidth) {
    // Shown smaller than one pixel a unit, the texts grow until they come out large enough;
    // larger texts need more room around the square, so this settles in a few rounds.
    double fontSize = kFontSize;
    Picture picture = layOutIn(points, line, view, typographyOf(fontSize));
    for (int round = 0; round < 4; ++round) {
        const double shown = fontSize / unitsPerPixel(picture, availableWidth);
        if (shown >= kSmallestShownFont) {
            break;
        }
        fontSize *= kSmallestShownFont / shown;
        picture = layOutIn(points, line, view, typographyOf(fontSize));
    }
    return picture;
}
