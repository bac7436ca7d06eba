#include "page/reading_notes.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "exact/fraction.h"
#include "exact/fraction_text.h"
#include "page/utf8.h"
#include "program/decimal_to_double.h"
#include "program/number_writing.h"

namespace {

using page::ReadingNote;

constexpr std::uint32_t kTypographicMinus = 0x2212;
constexpr std::string_view kFollowingAreZero = " Questa coordinata e quelle non ancora lette valgono 0.";

bool printable(const Character& c) {
    return c.valid && c.codePoint > 0x20 && c.codePoint != 0x7F && !(c.codePoint >= 0x80 && c.codePoint < 0xA0);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "0xFF", "U+001B": a byte or a code point in hexadecimal, at least `width` digits.
template <std::size_t N>
void appendHex(TextBuffer<N>& text, std::string_view prefix, std::uint32_t value, int width) {
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value, 16);
    text.append(prefix);
    for (auto length = static_cast<int>(end.ptr - digits); length < width; ++length) {
        text.append("0");
    }
    for (char* p = digits; p != end.ptr; ++p) {
        *p = *p >= 'a' ? static_cast<char>(*p - 'a' + 'A') : *p;
    }
    text.append(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

// "al carattere «x» (in «x10 5»)": the character where the reading stopped, and the text
// from there as far as it can be quoted (to the end of the line, or of what the reader had).
void appendWhereItStopped(Sentence& s, const StopPoint& stop) {
    const Character c = decode(stop.bytes, stop.length);
    const std::string_view own(stop.bytes, c.length);
    if (!c.valid) {
        s.append("a un byte che non forma un carattere valido (");
        appendHex(s, "0x", static_cast<unsigned char>(stop.bytes[0]), 2);
        s.append(")");
        return;
    }
    if (c.codePoint == '\n') {
        s.append("alla fine della riga");
        return;
    }
    if (c.codePoint == ' ') {
        s.append("a uno spazio");
        return;
    }
    if (c.codePoint == '\t') {
        s.append("a una tabulazione");
        return;
    }
    if (!printable(c)) {
        appendHex(s, "al carattere di controllo U+", c.codePoint, 4);
        return;
    }
    s.append(c.codePoint == ',' ? "alla virgola «" : c.codePoint == '/' ? "alla barra «" : "al carattere «");
    s.append(own);
    s.append("»");
    // The text that follows, up to the first thing that is not a printable character or a blank.
    std::size_t end = c.length;
    while (end < stop.length) {
        const Character next = decode(stop.bytes + end, stop.length - end);
        if (!(printable(next) || (next.valid && next.codePoint == ' '))) {
            break;
        }
        end += next.length;
    }
    while (end > c.length && stop.bytes[end - 1] == ' ') {
        --end;
    }
    if (end > c.length) {
        s.append(" (in «");
        s.append(std::string_view(stop.bytes, end));
        s.append("»)");
    }
}

// The digits that follow the character where the reading stopped.
std::string_view digitsAfter(const StopPoint& stop) {
    std::size_t end = 1;
    while (end < stop.length && isDigit(stop.bytes[end])) {
        ++end;
    }
    return {stop.bytes + 1, end - 1};
}

std::string_view headOf(const Reading& reading) { return {reading.text.head, reading.text.headLength}; }

void stopped(CoordinateExplained& explained, const Reading& reading, const Reading* previous) {
    const StopPoint& stop = reading.stop;
    const Character c = decode(stop.bytes, stop.length);
    ReadingNoteText& note = explained.notes[explained.noteCount++];
    Sentence& s = note.sentence;
    s.append("Qui la lettura si è fermata ");
    appendWhereItStopped(s, stop);
    s.append(": ");
    const std::string_view after = digitsAfter(stop);
    const bool commaBetweenDigits = c.codePoint == ',' && isDigit(stop.before) && !after.empty();
    if (commaBetweenDigits) {
        note.kind = ReadingNote::Comma;
        s.append("nei numeri il separatore dei decimali è il punto, non la virgola. Scrivi ");
        // The number before the comma is the one just read, when it ends there.
        const bool wholeBefore = previous != nullptr && previous->text.length == previous->text.headLength &&
                                 previous->text.length > 0 && isDigit(previous->text.head[previous->text.length - 1]);
        const std::string_view before = wholeBefore ? headOf(*previous) : std::string_view("1");
        const std::string_view decimals = wholeBefore ? after : std::string_view("5");
        s.append(before);
        s.append(".");
        s.append(decimals);
        s.append(" invece di ");
        s.append(before);
        s.append(",");
        s.append(decimals);
        s.append(".");
    } else if (c.codePoint == '/') {
        note.kind = ReadingNote::Slash;
        s.append("le frazioni non si possono scrivere così. Scrivi il numero decimale: per esempio 0.5 invece di 1/2.");
    } else if (c.valid && c.codePoint == kTypographicMinus) {
        note.kind = ReadingNote::MinusSign;
        s.append("questo è il segno meno tipografico, che il programma non riconosce. Per il meno usa il tasto -.");
    } else {
        note.kind = ReadingNote::Stopped;
        s.append("un numero non può cominciare né continuare con questo carattere.");
    }
    s.append(kFollowingAreZero);
}

Sentence& addNote(CoordinateExplained& explained, ReadingNote kind) {
    ReadingNoteText& note = explained.notes[explained.noteCount++];
    note.kind = kind;
    return note.sentence;
}

void add(CoordinateExplained& explained, ReadingNote kind, std::string_view first, std::string_view second = {},
         std::string_view third = {}) {
    Sentence& s = addNote(explained, kind);
    s.append(first);
    s.append(second);
    s.append(third);
}

void appendReadText(TextBuffer<96>& text, const Reading& reading) {
    const ReadText& read = reading.text;
    text.append(std::string_view(read.head, read.headLength));
    if (read.length > read.headLength + read.tailLength) {
        // The middle is left out; the count says how long the whole was.
        char count[kNumberTextCapacity];
        const std::size_t countLength = formatCount(read.length, count);
        text.append("…");
        text.append(std::string_view(read.tail, read.tailLength));
        text.append(" (");
        text.append(std::string_view(count, countLength));
        text.append(" caratteri)");
    } else {
        text.append(std::string_view(read.tail, read.tailLength));
    }
}

}  // namespace

void appendCoordinateName(TextBuffer<8>& name, page::Coordinate coordinate) {
    const bool first = coordinate == page::Coordinate::X1 || coordinate == page::Coordinate::Y1;
    name.append(coordinate == page::Coordinate::X1 || coordinate == page::Coordinate::X2 ? "x" : "y");
    name.append(first ? "\u2081" : "\u2082");
}

CoordinateExplained explainReading(page::Coordinate coordinate, const Reading& reading, const Reading* previous) {
    CoordinateExplained explained;
    explained.coordinate = coordinate;
    appendCoordinateName(explained.name, coordinate);
    appendReadText(explained.text, reading);
    appendSignificant(explained.value, reading.value, kDigitsTellingFloatsApart);
    TextBuffer<160>& summary = explained.summary;
    summary.append(explained.name.view());
    summary.append(" = ");
    summary.append(explained.value.view());
    if (explained.text.length > 0) {
        summary.append(", letto da «");
        summary.append(explained.text.view());
        summary.append("»");
    } else {
        summary.append(", senza un numero letto");
    }

    if (has(reading, kNotReached)) {
        add(explained, ReadingNote::NotReached,
            "Il programma non ha letto questa coordinata, perché la lettura si era già fermata: vale 0.");
        return explained;
    }
    if (has(reading, kInputEnded)) {
        add(explained, ReadingNote::Ended,
            "L'input è finito prima di questo numero (fine dell'input, Ctrl+D o Ctrl+Z): la coordinata vale 0.");
        return explained;
    }
    if (has(reading, kStoppedAtCharacter)) {
        stopped(explained, reading, previous);
        return explained;
    }
    if (has(reading, kBeyondFloatRange)) {
        char largest[kNumberTextCapacity];
        add(explained, ReadingNote::Overflow,
            "Il numero è più grande del più grande float: il programma lo ha letto come ",
            std::string_view(largest, formatNumber(reading.value, largest)),
            " e qui la lettura si è fermata. Le coordinate non ancora lette valgono 0.");
    }
    if (has(reading, kBareExponent)) {
        char mantissa[kNumberTextCapacity];
        const std::string_view shown(mantissa, formatNumber(reading.value, mantissa));
        add(explained, ReadingNote::BareExponent,
            "Dopo la «e» mancano le cifre dell'esponente: il programma ha tenuto il numero che la precede, ", shown,
            ", e qui la lettura si è fermata. Le coordinate non ancora lette valgono 0.");
    }
    if (has(reading, kDigitsDropped)) {
        Sentence& s = addNote(explained, ReadingNote::DigitsDropped);
        s.append("Il numero ha più di ");
        appendCount(s, kSignificantDigits);
        s.append(" cifre significative: il programma ha tenuto le prime ");
        appendCount(s, kSignificantDigits);
        s.append(" e ha lasciato cadere le altre, senza arrotondare.");
    }
    if (has(reading, kUnderflow)) {
        if (reading.value == 0.0f) {
            add(explained, ReadingNote::Underflow,
                "Il numero è più piccolo del più piccolo float: per il programma vale 0.");
        } else {
            Sentence& s = addNote(explained, ReadingNote::Underflow);
            s.append("Il numero è più piccolo del più piccolo float normale (");
            appendProgramNumber(s, FLT_MIN);
            s.append("): un float così piccolo ha meno cifre binarie, e il numero ne perde alcune.");
        }
    }
    // A number kept as it was read, but which no float holds exactly.
    if (!has(reading, kBeyondFloatRange) && !has(reading, kUnderflow)) {
        const Fraction typed = decimalFraction(reading.negative, reading.digits, reading.exponent);
        if (!overflowed(typed) && !equal(typed, floatFraction(reading.value))) {
            ReadingNoteText& note = explained.notes[explained.noteCount++];
            note.kind = ReadingNote::Inexact;
            Sentence& s = note.sentence;
            s.append("Il numero ");
            s.append(std::string_view(reading.text.head, reading.text.headLength));
            s.append(reading.text.length > reading.text.headLength ? "…" : "");
            s.append(" non ha un valore esatto in float: un float tiene 24 cifre binarie, e il float più vicino vale ");
            char apart[kNaturalTextCapacity];
            s.append(std::string_view(apart, formatFloatApartFrom(reading.value, typed, apart)));
            s.append(".");
        }
    }
    return explained;
}
