// The web page: the program runs in the browser, which hands it the lines the user types
// and shows what it writes (through WASI's fd_read and fd_write, which the page provides),
// and draws the picture of the answer from the values handed to it here.
#include <cstddef>

#include "dialogue.h"
#include "number_text.h"
#include "picture.h"
#include "platform.h"

#define RETTA_PAGE_IMPORT(name) __attribute__((import_module("retta_page"), import_name(name)))

extern "C" {
RETTA_PAGE_IMPORT("frame")
void pageFrame(double side, double left, double top, double right, double bottom, double fontSize);
RETTA_PAGE_IMPORT("tick") void pageTick(int axis, double position, int row, const char* label, std::size_t length);
RETTA_PAGE_IMPORT("axis") void pageAxis(int axis, double position);
RETTA_PAGE_IMPORT("line") void pageLine(double fromX, double fromY, double toX, double toY);
RETTA_PAGE_IMPORT("note") void pageNote(int why);
RETTA_PAGE_IMPORT("point")
void pagePoint(double x, double y, int labelLeft, int labelBelow, const char* label, std::size_t length);
}

namespace {

constexpr int kXAxis = 0;
constexpr int kYAxis = 1;

}  // namespace

void prepareStandardStreams() {}

void showAnswer(const Answer& answer) {
    const Picture picture = drawPicture(answer.x1, answer.y1, answer.x2, answer.y2, answer.line);
    pageFrame(kPlotSide, picture.leftMargin, picture.topMargin, picture.rightMargin, picture.bottomMargin,
              kTickFontSize);
    for (std::size_t i = 0; i < picture.xTickCount; ++i) {
        const Tick& tick = picture.xTicks[i];
        pageTick(kXAxis, tick.position, tick.row, tick.label.text, tick.label.length);
    }
    for (std::size_t i = 0; i < picture.yTickCount; ++i) {
        const Tick& tick = picture.yTicks[i];
        pageTick(kYAxis, tick.position, tick.row, tick.label.text, tick.label.length);
    }
    if (picture.xAxisShown) {
        pageAxis(kXAxis, picture.xAxisY);
    }
    if (picture.yAxisShown) {
        pageAxis(kYAxis, picture.yAxisX);
    }
    if (picture.line == LineShown::Drawn) {
        pageLine(picture.lineFrom[0], picture.lineFrom[1], picture.lineTo[0], picture.lineTo[1]);
    } else {
        pageNote(static_cast<int>(picture.line));
    }
    for (const PlottedPoint& point : picture.points) {
        pagePoint(point.x, point.y, point.labelLeft ? 1 : 0, point.labelBelow ? 1 : 0, point.label.text,
                  point.label.length);
    }
}

void pauseConsole(Console& console) {
    // The page hands over the key or tap that ends the wait as one read, and does not
    // show it; the line then ends, as at a terminal.
    writeText(console, kPauseMessage);
    flushOutput(console);
    char key[16];
    readStandardInput(nullptr, key, sizeof key);
    writeText(console, kLineEnd);
    flushOutput(console);
}
