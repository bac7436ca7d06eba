// What passes between the program built for the web page and the page's script, declared
// once:
//  - the functions the page gives the program (the imports of the module "retta_page"),
//  - the functions the program gives the page (the module's exports),
//  - every code a number carries across.
// The page calls and provides these functions by the names written here, and it gets the
// codes from this file: the build turns each `enum class` below into a frozen object of
// the same name, with a `...Names` object beside it that gives each code its name in
// kebab case (cmake/page_contract.cmake writes contract.js). Keep each enum in that form:
// one enumerator a line, each with its value. Each number the script needs as well, an
// `inline constexpr std::int32_t kName = value;` below, becomes `const name = value;`.
//
// Every position is in the picture's units, measured from the top left corner of the
// view's square, y downwards. A text is UTF-8 in the module's memory, given as its address
// and its length in bytes, and valid only during the call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace page {

// One zoom step is this share of a doubling of the scale: the steps a gesture hands to
// `redraw`, which the page counts from the wheel and the fingers.
inline constexpr std::int32_t kZoomStepsPerDoubling = 8;

// The module's memory, in pages of 64 KiB, which the page makes and gives it (as the import
// "env" "memory"): its stack, its data and what it allocates. The linker is told the same
// size, and refuses a module that needs more.
inline constexpr std::int32_t kModuleMemoryPages = 4;

// The axis that a grid line, a tick label or an axis belongs to.
enum class Axis : std::int32_t {
    None = 0,  // the line of the answer
    X = 1,     // x = const lines and labels along the bottom edge
    Y = 2,     // y = const lines and labels along the left edge
};

// What a shape or a text of the picture is; the page styles it by this name.
enum class Role : std::int32_t {
    Frame = 0,      // the border of the view
    Grid = 1,       // a line through a tick
    Axis = 2,       // the line x = 0 or y = 0
    Line = 3,       // the line of the answer
    Point = 4,      // a point the user gave
    Tick = 5,       // a tick's value
    Label = 6,      // a point's coordinates
    Intercept = 7,  // where the line crosses an axis, and its coordinates
    Caption = 8,    // the program's equation, under the picture
};

// Which end of a text its position gives, as SVG's text-anchor names it.
enum class Anchor : std::int32_t {
    Start = 0,
    Middle = 1,
    End = 2,
};

// Whether the line of the answer is drawn, and why not.
enum class LineShown : std::int32_t {
    Drawn = 0,
    // y = m * x + inf: there is nothing to draw.
    InterceptNotFinite = 1,
    // The printed equation's rounding would put the line visibly off a point at this scale.
    RoundingVisible = 2,
    // It passes outside the view.
    OutOfView = 3,
};

// What a note on the reading of a coordinate says.
enum class ReadingNote : std::int32_t {
    Stopped = 0,        // no number could start at a character
    Comma = 1,          // ... a comma between digits: the decimal point is '.'
    Slash = 2,          // ... a fraction slash: write the decimal
    MinusSign = 3,      // ... a typographic minus: use the '-' key
    Ended = 4,          // the input ended before this number
    Overflow = 5,       // beyond the float range
    BareExponent = 6,   // an exponent with no digits
    DigitsDropped = 7,  // significant digits past the 17th
    Underflow = 8,      // below the smallest normal float
    Inexact = 9,        // the decimal has no exact float
    NotReached = 10,    // an earlier reading failed
    LeftUnread = 11,    // what stood after the fourth number on its line
};

// Which coordinate a reading explained belongs to.
enum class Coordinate : std::int32_t {
    X1 = 0,
    Y1 = 1,
    X2 = 2,
    Y2 = 3,
};

// The forms of the exact line that the explanation gives; the page gives each the id
// "exact-" and its name.
enum class ExactForm : std::int32_t {
    Explicit = 0,   // y = 4/3 x
    Decimal = 1,    // y = 1.5 x + 0.05, beside the explicit form when it is exact in decimals
    Implicit = 2,   // 4x − 3y = 0
    Slope = 3,      // m = 4/3
    Intercept = 4,  // q = 0
    YCrossing = 5,  // where the line meets the y axis, as a point
    XCrossing = 6,  // where it meets the x axis
};

// What a line about to be handed over holds that the program would stop at, as Italians
// write numbers and points; the page then holds the line back and says why.
enum class Slip : std::int32_t {
    None = 0,          // the line goes as it is
    DecimalComma = 1,  // 1,5: a comma between digits
    Separator = 2,     // a semicolon, or a comma and a blank, between two numbers
    Parentheses = 3,   // (1 0)
    PointName = 4,     // A(1 0)
    Fraction = 5,      // 1/2
    MinusSign = 6,     // a typographic minus, U+2212
};

// What a token of a formula of the exact steps is (page/math_formula.h): the page typesets
// the run of tokens, each with its text, as stacked fractions with real subscripts.
enum class MathToken : std::int32_t {
    Number = 0,            // its digits and perhaps a decimal point, never a sign
    Variable = 1,          // a name (x, m, Δy) and its index as a subscript digit, or none
    Operator = 2,          // =, +, − (U+2212), · or : as its text (a − that starts a member or a part is a sign)
    FractionBegin = 3,     // a stacked fraction: its numerator follows
    FractionBar = 4,       // between the numerator and the denominator
    FractionEnd = 5,       // after the denominator
    OpenParenthesis = 6,   // (
    CloseParenthesis = 7,  // )
    RowBreak = 8,          // the working goes on in a row of its own, which starts with =
};

}  // namespace page

// The imports: the page's side. In a build for anything but the page they are only
// declarations, never called.
#if defined(__wasm__)
#define RETTA_PAGE_IMPORT(name) __attribute__((import_module("retta_page"), import_name(#name)))
#define RETTA_PAGE_EXPORT(name) __attribute__((export_name(#name)))
#else
#define RETTA_PAGE_IMPORT(name)
#define RETTA_PAGE_EXPORT(name)
#endif

extern "C" {

// The program waits for the key that ends it: whatever was handed over before this call
// is thrown away, as a terminal does, and only what comes after it ends the wait.
RETTA_PAGE_IMPORT(paused) void pagePaused();
// The program has ended.
RETTA_PAGE_IMPORT(ended) void pageEnded();

// How many CSS pixels wide the page can show the picture: it shows it at one pixel a unit,
// or smaller where it has less room, and the program then sets the texts larger.
RETTA_PAGE_IMPORT(picture_width) double pagePictureWidth();
// A picture begins: the area to show, which takes in the square [0, side] and the labels
// around it, and the font size of every text in it.
RETTA_PAGE_IMPORT(picture_begin)
void pagePictureBegin(double left, double top, double width, double height, double fontSize);
// What the picture shows, to hand back unchanged to `redraw`: the two points and the view
// (its centre in the plane, and picture units per plane unit); and whether the view can
// be enlarged and shrunk further (1) or not (0).
RETTA_PAGE_IMPORT(picture_view)
void pagePictureView(float x1, float y1, float x2, float y2, double centreX, double centreY, double scale,
                     std::int32_t canZoomIn, std::int32_t canZoomOut);
// The text alternative of the picture.
RETTA_PAGE_IMPORT(picture_title) void pagePictureTitle(const char* text, std::size_t length);
// A rectangle (the frame).
RETTA_PAGE_IMPORT(picture_rectangle)
void pagePictureRectangle(page::Role role, double x, double y, double width, double height);
// A straight segment (a grid line, an axis, the line).
RETTA_PAGE_IMPORT(picture_segment)
void pagePictureSegment(page::Role role, page::Axis axis, double x1, double y1, double x2, double y2);
// A round marker (a point, or where the line crosses an axis).
RETTA_PAGE_IMPORT(picture_marker) void pagePictureMarker(page::Role role, double x, double y, double radius);
// A text on one line, its baseline at y and its anchor at x.
RETTA_PAGE_IMPORT(picture_text)
void pagePictureText(page::Role role, page::Axis axis, double x, double y, page::Anchor anchor, const char* text,
                     std::size_t length);
// A sentence under the picture: why the line is not drawn. Not called when it is.
RETTA_PAGE_IMPORT(picture_note)
void pagePictureNote(page::LineShown why, const char* text, std::size_t length);
// The picture is complete.
RETTA_PAGE_IMPORT(picture_end) void pagePictureEnd();

// The explanation of the answer, once it is out: what each coordinate was read from and
// the value it held ("x₁ = 1, letto da «1»"), each with its notes; the steps of the
// program's computation; then the exact line in its forms, and sentences about it.
RETTA_PAGE_IMPORT(explanation_begin) void pageExplanationBegin();
RETTA_PAGE_IMPORT(explanation_reading)
void pageExplanationReading(page::Coordinate coordinate, const char* text, std::size_t length);
RETTA_PAGE_IMPORT(explanation_note)
void pageExplanationNote(page::Coordinate coordinate, page::ReadingNote kind, const char* text, std::size_t length);
RETTA_PAGE_IMPORT(explanation_step) void pageExplanationStep(const char* text, std::size_t length);
RETTA_PAGE_IMPORT(explanation_form)
void pageExplanationForm(page::ExactForm form, const char* label, std::size_t labelLength, const char* text,
                         std::size_t textLength);
RETTA_PAGE_IMPORT(explanation_remark) void pageExplanationRemark(const char* text, std::size_t length);
// Il calcolo esatto, before all of that: each step's sentence, then its formulas, each as its
// tokens (MathToken, with a text and, for a variable, a subscript from 1, or 0 for none),
// closed by the formula's plain text.
RETTA_PAGE_IMPORT(explanation_exact_step) void pageExplanationExactStep(const char* text, std::size_t length);
RETTA_PAGE_IMPORT(explanation_math)
void pageExplanationMath(page::MathToken kind, const char* text, std::size_t length, std::int32_t subscript);
RETTA_PAGE_IMPORT(explanation_math_end) void pageExplanationMathEnd(const char* text, std::size_t length);
RETTA_PAGE_IMPORT(explanation_end) void pageExplanationEnd();

// A count that the page shows in a sentence of its own, written by the program
// (write_count).
RETTA_PAGE_IMPORT(count_written) void pageCountWritten(const char* text, std::size_t length);

// What check_line found: the slip, and the sentence that says how the program would read
// the line and why (nothing for Slip::None); then each corrected line, whose meaning is
// certain, that can be handed over instead (none, one, or two when the line can mean either).
RETTA_PAGE_IMPORT(line_advice) void pageLineAdvice(page::Slip slip, const char* text, std::size_t length);
RETTA_PAGE_IMPORT(line_correction) void pageLineCorrection(const char* text, std::size_t length);

// The exports: the program's side.

// Runs the program once from the start, on the standard handles that the page provides
// through WASI. The page calls it on a fresh instance each time, or on one set back to
// exactly how it was made: its memory, and its stack pointer, the module's only global,
// which the module exports as `__stack_pointer` for that (the linker's own symbol).
RETTA_PAGE_EXPORT(run) void pageRun();

// Lays the picture out again for the points and view that picture_view handed over,
// moved by a gesture, in CSS pixels of the picture as the page shows it: panned by
// (panX, panY) (what was at a place goes that far right and down), then zoomed by
// zoomSteps steps (kZoomStepsPerDoubling of them make a doubling, positive to enlarge) around the place
// (anchorX, anchorY) from the picture's top left corner, which stays where it is (NaN for
// either: the middle of the view). The page has `width` CSS pixels for the picture, as
// picture_width says. The page calls it on an instance kept for drawing; the picture
// comes through the picture_ imports, with the new view in picture_view.
RETTA_PAGE_EXPORT(redraw)
void pageRedraw(float x1, float y1, float x2, float y2, double centreX, double centreY, double scale, double panX,
                double panY, std::int32_t zoomSteps, double anchorX, double anchorY, double width);

// Lays the picture out again for the points that picture_view handed over, in the smallest
// view that shows the axes' origin, both points and where the line crosses the axes (Mostra
// gli assi), for a page with `width` CSS pixels for it. The page calls it on the instance
// kept for drawing; the picture comes as for redraw.
RETTA_PAGE_EXPORT(show_axes) void pageShowAxes(float x1, float y1, float x2, float y2, double width);

// Writes `count` as the program writes every count, for the page's own sentences (how many
// characters a long text shown shortened leaves out, say); the text comes back through
// count_written during the call. The page calls it on the instance kept for drawing.
RETTA_PAGE_EXPORT(write_count) void pageWriteCount(std::uint32_t count);

// Looks at a line before the page hands it over: reads, through WASI's fd_read, what was
// handed over so far in this run, `lineStart` bytes (carriage returns not counted), then the
// line with its end, as a run would read them, and says through line_advice and
// line_correction whether the program would stop inside a number or a point written as
// Italians write them. The page calls it on the instance kept for drawing.
RETTA_PAGE_EXPORT(check_line) void pageCheckLine(double lineStart);
}
