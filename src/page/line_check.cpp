/*
 * Tries out a line by reading all the input with the program's own reader, and decides whether to
 * hold the line back. The four coordinates are read in order until one stops at a character; that
 * character, or else what is left after the last number, is sorted into a slip. With no slip the
 * line goes on with no advice. Otherwise the advice is put together from the same readings, and
 * corrections are sought if the line is still in the reader's buffer.
 */
#include "page/line_check.h"

#include <string_view>

#include "exact/fraction_text.h"
#include "page/reading_notes.h"
#include "page/utf8.h"
#include "program/console.h"
#include "program/number_reading.h"

namespace {

using page::Slip;

constexpr std::uint32_t kTypographicMinus = 0x2212;
constexpr int kCoordinates = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A point's name before its parenthesis: "A(", "P1 (".
bool nameBeforeParenthesis(const StopPoint& stop) {
    // Looks only at the bytes kept with the stop, so a name whose parenthesis lies beyond them is
    // not recognised.
    std::size_t i = 0;
    while (i < stop.length && (isLetter(stop.bytes[i]) || isDigit(stop.bytes[i]) || stop.bytes[i] == '\'')) {
        ++i;
    }
    while (i < stop.length && stop.bytes[i] == ' ') {
        ++i;
    }
    return i < stop.length && stop.bytes[i] == '(';
}

// What the character a reading stopped at says of how the line was written.
Slip slipAt(const StopPoint& stop) {
    const Character c = decode(stop.bytes, stop.length);
    const bool digitAfter = stop.length > 1 && isDigit(stop.bytes[1]);
    if (!c.valid) {
        return Slip::None;
    }
    switch (c.codePoint) {
        case ',':
            // After "1" in "1,5" the comma is decimal; in "1, 5" or "1 , 5" it separates. In "1
            // ,5" it could be either, so no slip is named.
            return isDigit(stop.before) ? (digitAfter ? Slip::DecimalComma : Slip::Separator)
                                        : (stop.before == ' ' && !digitAfter ? Slip::Separator : Slip::None);
        case ';':
            return Slip::Separator;
        case '(':
        case ')':
            return Slip::Parentheses;
        case '/':
            return isDigit(stop.before) && digitAfter ? Slip::Fraction : Slip::None;
        case kTypographicMinus:
            return Slip::MinusSign;
        default:
            // Letters count only as a point's name: "A(1" is a slip, while a plain word goes to
            // the program as it is.
            return isLetter(stop.bytes[0]) && nameBeforeParenthesis(stop) ? Slip::PointName : Slip::None;
    }
}

// What stands after the last number, as it stands after "4" in "3 4,5".
Slip slipInRest(const Reading& last, const RestOfLine& rest) {
    if (rest.length == 0) {
        return Slip::None;
    }
    const ReadText& text = last.text;
    char before = 0;  // the number's last character
    // The number's text is kept as a head and a tail, so its last character is in the tail if
    // there is one, and otherwise in the head.
    if (text.tailLength > 0) {
        before = text.tail[text.tailLength - 1];
    } else if (text.headLength > 0) {
        before = text.head[text.headLength - 1];
    }
    const bool digitAfter = rest.length > 1 && isDigit(rest.bytes[1]);
    switch (rest.bytes[0]) {
        case ',':
            return isDigit(before) && digitAfter ? Slip::DecimalComma : Slip::Separator;
        case ';':
            return Slip::Separator;
        case ')':
            return Slip::Parentheses;
        case '/':
            return isDigit(before) && digitAfter ? Slip::Fraction : Slip::None;
        default:
            return Slip::None;
    }
}

std::string_view why(Slip slip) {
    switch (slip) {
        case Slip::DecimalComma:
            return "in questo programma il separatore decimale è il punto, non la virgola.";
        case Slip::Separator:
            return "tra un numero e l'altro basta uno spazio, senza «;» né «,».";
        case Slip::Parentheses:
            return "il programma vuole solo i numeri, separati da uno spazio, senza parentesi.";
        case Slip::PointName:
            return "il programma vuole solo le coordinate, separate da uno spazio, senza il nome del punto e senza "
                   "parentesi.";
        case Slip::Fraction:
            return "il programma non legge le frazioni, ma solo i numeri decimali.";
        case Slip::MinusSign:
            return "questo è il segno meno tipografico, che il programma non riconosce: il segno meno si scrive con il "
                   "tasto «-» (il trattino).";
        case Slip::None:
            break;
    }
    return {};
}

void appendValue(Sentence& s, int coordinate, const Reading& reading) {
    TextBuffer<8> name;
    appendCoordinateName(name, static_cast<page::Coordinate>(coordinate));
    TextBuffer<32> value;
    appendSignificant(value, reading.value, kDigitsTellingFloatsApart);
    s.append(name.view());
    // "=" only if the written decimal is the float's exact value: 1.5 gets "=", while 0.1 gets
    // "≈", since no binary float is exactly 0.1.
    s.append(writesExactly(value.view(), reading.value) ? " = " : " \u2248 ");
    s.append(value.view());
}

// "x₁ = 1, y₁ = 0 e x₂ = 4": the coordinates [first, end) as read.
void appendValues(Sentence& s, const Reading (&readings)[kCoordinates], int first, int end) {
    for (int i = first; i < end; ++i) {
        s.append(i == first ? "" : i + 1 == end ? " e " : ", ");
        appendValue(s, i, readings[i]);
    }
}

// The rest of a line as far as it can be quoted: up to a character that is not valid UTF-8
// or that is a control character, with an ellipsis where it goes on.
void appendQuotable(Sentence& s, const RestOfLine& rest) {
    std::size_t end = 0;
    while (end < rest.length) {
        const Character c = decode(rest.bytes + end, rest.length - end);
        // Control characters are the ones below 0x20, 0x7F, and 0x80 to 0x9F. Moving on by whole
        // characters keeps the quotation from ending in the middle of one.
        if (!c.valid || c.codePoint < 0x20 || c.codePoint == 0x7F || (c.codePoint >= 0x80 && c.codePoint < 0xA0)) {
            break;
        }
        end += c.length;
    }
    s.append(std::string_view(rest.bytes, end));
    s.append(end < rest.length || rest.cut ? "…" : "");
}

// The line as it stands in the reader's buffer, from `lineStart` to its end, when the reader
// has all of it at hand.
bool lineAtHand(const InputChannel& in, std::uint64_t lineStart, std::string_view& line) {
    // lineStart counts from the start of the input, while the buffer begins at earlierBytes: with
    // 100 earlier bytes, a line starting at 104 is at buffer + 4. A start before the buffer or
    // past its end cannot be looked up.
    if (lineStart < in.earlierBytes || lineStart > in.earlierBytes + in.end) {
        return false;
    }
    const std::string_view held(in.buffer + (lineStart - in.earlierBytes),
                                in.end - static_cast<std::size_t>(lineStart - in.earlierBytes));
    const std::size_t end = held.find('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    // The view points into the reader's buffer, so it must be used before anything more is read.
    line = held.substr(0, end);
    return true;
}

}  // namespace

void checkLine(Console& console, std::uint64_t lineStart, LineCheck& check) {
    // The caller may pass a check used before, so all three parts are reset before the early
    // return for a line without a slip.
    check.slip = Slip::None;
    check.advice.clear();
    check.corrections = {};
    Reading readings[kCoordinates];
    float values[kCoordinates] = {};
    int handedBefore = 0;  // coordinates read whole from what was handed over before the line
    int stopped = kCoordinates;
    // Ends at the first coordinate that stops at a character; the later entries of readings stay
    // as constructed and are not used as values.
    for (int i = 0; i < kCoordinates && stopped == kCoordinates; ++i) {
        readings[i] = readCoordinate(console, values[i]);
        if (has(readings[i], kStoppedAtCharacter)) {
            stopped = i;
        } else if (inputOffset(console.in) <= lineStart) {
            // After "1 0" and its line end, lineStart is 4: x₁ and y₁ end at or before it, so
            // handedBefore becomes 2, and x₂ is the first coordinate this line can give.
            handedBefore = i + 1;
        }
    }
    if (stopped < kCoordinates) {
        const StopPoint& stop = readings[stopped].stop;
        // A stop before lineStart comes from input already handed over, so it says nothing about
        // this line.
        check.slip = stop.offset >= lineStart ? slipAt(stop) : Slip::None;
    } else if (handedBefore < kCoordinates && inputOffset(console.in) > lineStart) {
        check.slip = slipInRest(readings[kCoordinates - 1], restOfLine(console.in));
    }
    if (check.slip == Slip::None) {
        return;
    }

    Sentence& s = check.advice;
    const int readInLine = stopped < kCoordinates ? stopped : kCoordinates;
    s.append("Il programma ");
    // False when the line gives no number before the stop, as in "(1; 0)": the sentence then goes
    // straight to where the reading stops.
    if (readInLine > handedBefore) {
        s.append("leggerebbe ");
        // With "1 0" handed over before, the line "4 3,5" gives x₂ = 4 and y₂ = 3 here, and ",5"
        // is quoted below as the rest.
        appendValues(s, readings, handedBefore, readInLine);
        s.append(stopped < kCoordinates ? " e poi " : " e ");
    }
    if (stopped < kCoordinates) {
        s.append("si fermerebbe ");
        appendWhereItStopped(s, readings[stopped].stop);
    } else {
        const RestOfLine rest = restOfLine(console.in);
        s.append("lascerebbe da parte il resto della riga, «");
        appendQuotable(s, rest);
        s.append("»");
    }
    s.append(": ");
    s.append(why(check.slip));
    if (stopped < kCoordinates) {
        TextBuffer<8> name;
        appendCoordinateName(name, static_cast<page::Coordinate>(stopped));
        s.append(" Così ");
        s.append(name.view());
        // If the stop is at y₂, the last coordinate, none follows and the singular is used.
        s.append(stopped + 1 < kCoordinates ? " e le coordinate che seguono varrebbero 0" : " varrebbe 0");
        s.append(", e il programma darebbe subito la sua risposta.");
    }

    std::string_view line;
    if (lineAtHand(console.in, lineStart, line)) {
        // Only the numbers still wanted may be in a corrected line: with two handed over before,
        // at most two. If the line is not at hand, the advice goes without corrections.
        check.corrections = correctLine(line, kCoordinates - handedBefore);
    }
}
