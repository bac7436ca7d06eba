// The web page as the program's host: the page hands the program the lines the user types
// and shows what it writes (through WASI's fd_read and fd_write, which the page provides),
// and draws the picture of the answer that is laid out here and handed over piece by piece
// through the page's imports (page_contract.h).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "exact/decimal.h"
#include "exact/exact_line.h"
#include "page/crossings.h"
#include "page/exact_steps.h"
#include "page/explanation.h"
#include "page/form_formulas.h"
#include "page/line_check.h"
#include "page/math_text.h"
#include "page/page_contract.h"
#include "page/picture.h"
#include "program/console.h"
#include "program/dialogue.h"
#include "program/number_writing.h"
#include "program/platform.h"

namespace {

void showText(page::Role role, page::Axis axis, const PlacedText& text) {
    pagePictureText(role, axis, text.at.x, text.at.y, text.anchor, text.label.text, text.label.length);
}

void showPicture(const TwoPoints& points, const Picture& picture) {
    const Bounds& bounds = picture.bounds;
    pagePictureBegin(bounds.left, bounds.top, bounds.width, bounds.height, picture.type.fontSize);
    pagePictureView(points.x1, points.y1, points.x2, points.y2, picture.view.centreX, picture.view.centreY,
                    picture.view.scale, picture.canZoomIn ? 1 : 0, picture.canZoomOut ? 1 : 0);
    pagePictureTitle(picture.title.text, picture.title.length);
    pagePictureRectangle(page::Role::Frame, 0.0, 0.0, kPlotSide, kPlotSide);
    for (std::size_t i = 0; i < picture.ticks.x.count; ++i) {
        const Tick& tick = picture.ticks.x.ticks[i];
        pagePictureSegment(page::Role::Grid, page::Axis::X, tick.position, 0.0, tick.position, kPlotSide);
        showText(page::Role::Tick, page::Axis::X, tick.label);
    }
    for (std::size_t i = 0; i < picture.ticks.y.count; ++i) {
        const Tick& tick = picture.ticks.y.ticks[i];
        pagePictureSegment(page::Role::Grid, page::Axis::Y, 0.0, tick.position, kPlotSide, tick.position);
        showText(page::Role::Tick, page::Axis::Y, tick.label);
    }
    if (picture.xAxisShown) {
        pagePictureSegment(page::Role::Axis, page::Axis::X, 0.0, picture.xAxisY, kPlotSide, picture.xAxisY);
    }
    if (picture.yAxisShown) {
        pagePictureSegment(page::Role::Axis, page::Axis::Y, picture.yAxisX, 0.0, picture.yAxisX, kPlotSide);
    }
    if (picture.line == page::LineShown::Drawn) {
        pagePictureSegment(page::Role::Line, page::Axis::None, picture.drawn.from.x, picture.drawn.from.y,
                           picture.drawn.to.x, picture.drawn.to.y);
    } else {
        pagePictureNote(picture.line, picture.note.text, picture.note.length);
    }
    for (const Marker& marker : picture.markers) {
        if (marker.shown) {
            pagePictureMarker(marker.role, marker.at.x, marker.at.y, picture.type.markerRadius);
            showText(marker.role == page::Role::Point ? page::Role::Label : marker.role, page::Axis::None,
                     marker.label);
        }
    }
    pagePictureText(page::Role::Caption, page::Axis::None, picture.captionAt.x, picture.captionAt.y,
                    page::Anchor::Start, picture.caption.text, picture.caption.length);
    pagePictureEnd();
}

void showFormula(const MathFormula& formula) {
    for (std::size_t i = 0; i < formula.count; ++i) {
        const MathItem& token = formula.tokens[i];
        pageExplanationMath(token.kind, token.text, token.length, token.subscript);
    }
    MathText text;
    writePlainText(formula, text);
    pageExplanationMathEnd(text.text, text.length);
}

// The line of the points as the program read them, whose forms the explanation writes.
ExactLine exactLineOf(const Answer& answer) {
    const auto decimal = [](const Reading& r) { return decimalOf(r.negative, r.digits, r.exponent); };
    return exactLineThrough(decimal(answer.x1), decimal(answer.y1), decimal(answer.x2), decimal(answer.y2));
}

// A form as mathematics, after its text, where its formula writes that text exactly.
void showFormFormula(const ExactLine& line, const FormExplained& f) {
    static MathFormula formula;
    formula = MathFormula{};
    if (!writeFormFormula(line, f.form, formula)) {
        return;
    }
    MathText text;
    writePlainText(formula, text);
    if (text.cut || text.view() != f.text.view()) {
        return;
    }
    for (std::size_t i = 0; i < formula.count; ++i) {
        const MathItem& token = formula.tokens[i];
        pageExplanationMath(token.kind, token.text, token.length, token.subscript);
    }
    pageExplanationMathEnd(text.text, text.length);
}

void showExplanation(const ExactSteps& exact, const ExactLine& line, const Explanation& e) {
    pageExplanationBegin();
    for (std::size_t i = 0; i < exact.stepCount; ++i) {
        const ExactStep& step = exact.steps[i];
        pageExplanationExactStep(step.sentence.text, step.sentence.length);
        for (std::size_t f = step.firstFormula; f < step.firstFormula + step.formulaCount; ++f) {
            showFormula(exact.formulas[f]);
        }
    }
    for (const CoordinateExplained& c : e.coordinates) {
        pageExplanationReading(c.coordinate, c.summary.text, c.summary.length);
        for (std::size_t i = 0; i < c.noteCount; ++i) {
            const ReadingNoteText& note = c.notes[i];
            pageExplanationNote(c.coordinate, note.kind, note.sentence.text, note.sentence.length);
        }
    }
    for (std::size_t i = 0; i < e.stepCount; ++i) {
        pageExplanationStep(e.steps[i].text, e.steps[i].length);
    }
    for (std::size_t i = 0; i < e.formCount; ++i) {
        const FormExplained& f = e.forms[i];
        pageExplanationForm(f.form, f.label.text, f.label.length, f.text.text, f.text.length);
        showFormFormula(line, f);
    }
    for (std::size_t i = 0; i < e.remarkCount; ++i) {
        pageExplanationRemark(e.remarks[i].text, e.remarks[i].length);
    }
    pageExplanationEnd();
}

// The console's buffers, static for the same reason as the program's own: the module is
// made anew for each run, and the instance kept for drawing checks lines on it, without
// ever running the program, so that one console in the module's memory serves both.
Console& pageConsole() {
    static Console console;
    return console;
}

}  // namespace

void prepareStandardStreams() {}

void showAnswer(const Answer& answer) {
    const TwoPoints points{answer.x1.value, answer.y1.value, answer.x2.value, answer.y2.value};
    showPicture(points, layOutPicture(points, answer.line, chooseView(points), pagePictureWidth()));
    // Larger than is wise on WebAssembly's 64 KiB stack, and made once a run.
    static ExactSteps exact;
    writeExactSteps(answer, exact);
    static Explanation explanation;
    explain(answer, explanation);
    showExplanation(exact, exactLineOf(answer), explanation);
}

void pauseConsole(Console& console) {
    // The page hands over the key or tap that ends the wait as one read, and does not
    // show it; the line then ends, as at a terminal.
    writeText(console, kPauseMessage);
    flushOutput(console);
    pagePaused();
    char key[16];
    readStandardInput(nullptr, key, sizeof key);
    writeText(console, kLineEnd);
    flushOutput(console);
}

void pageRun() {
    runProgram(pageConsole());
    pageEnded();
}

void pageRedraw(float x1, float y1, float x2, float y2, double centreX, double centreY, double scale, double panX,
                double panY, std::int32_t zoomSteps, double anchorX, double anchorY, double width) {
    const TwoPoints points{x1, y1, x2, y2};
    const LineEquation line = solveLine(x1, y1, x2, y2);
    const View view{centreX, centreY, scale};
    // The gesture in the units of the picture as it is on the screen now.
    const Picture shown = layOutPicture(points, line, view, width);
    const double units = unitsPerPixel(shown, width);
    // No anchor (NaN): the middle of the view stays in place.
    const bool anchored = !std::isnan(anchorX) && !std::isnan(anchorY);
    const Gesture gesture{panX * units, panY * units, zoomSteps,
                          anchored ? shown.bounds.left + anchorX * units : kPlotSide / 2,
                          anchored ? shown.bounds.top + anchorY * units : kPlotSide / 2};
    showPicture(points, layOutPicture(points, line, nextView(view, gesture), width));
}

void pageShowAxes(float x1, float y1, float x2, float y2, double width) {
    const TwoPoints points{x1, y1, x2, y2};
    const LineEquation line = solveLine(x1, y1, x2, y2);
    showPicture(points, layOutPicture(points, line, viewShowingTheAxes(line, points), width));
}

void pageWriteCount(std::uint32_t count) {
    char text[kNumberTextCapacity];
    pageCountWritten(text, formatCount(count, text));
}

void pageCheckLine(double lineStart) {
    Console& console = pageConsole();
    restartInput(console.in, readStandardInput, nullptr);
    LineCheck check;
    checkLine(console, static_cast<std::uint64_t>(lineStart), check);
    pageLineAdvice(check.slip, check.advice.text, check.advice.length);
    for (std::size_t i = 0; i < check.corrections.count; ++i) {
        const CorrectedLine& line = check.corrections.lines[i];
        pageLineCorrection(line.text, line.length);
    }
}
