#include "page/reading_notes.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "exact/decimal.h"
#include "exact/fraction.h"
#include "exact/fraction_text.h"
#include "exact/nearest_float.h"
#include "page/comma_advice.h"
#include "page/utf8.h"
#include "program/decimal_to_double.h"
#include "program/number_writing.h"

namespace {

using page::ReadingNote;

constexpr std::uint32_t kTypographicMinus = 0x2212;
// What a stop leaves: this coordinate at 0, and the ones after it, if there are any, too.
std::string_view zerosAfterAStop(page::Coordinate coordinate) {
    return coordinate == page::Coordinate::Y2 ? " Questa coordinata vale 0."
                                              : " Questa coordinata e quelle non ancora lette valgono 0.";
}
// The same, for a reading that kept a value: the ones after it are 0.
std::string_view nextAreZero(page::Coordinate coordinate) {
    return coordinate == page::Coordinate::Y2 ? "" : " Le coordinate non ancora lette valgono 0.";
}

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

}  // namespace

// "al carattere «x» (nel testo «x10 5»)": the character where the reading stopped, and the text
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
        s.append(" (nel testo «");
        s.append(std::string_view(stop.bytes, end));
        // The reader had no more at hand than this: the text may go on.
        s.append(end == kStopBytesCapacity ? "…»)" : "»)");
    }
}

namespace {

std::string_view headOf(const Reading& reading) { return {reading.text.head, reading.text.headLength}; }

// The number just read, when the comma came straight after it and its text is whole.
bool numberBefore(const Reading* previous, std::string_view& text) {
    if (previous == nullptr || previous->text.length != previous->text.headLength || previous->text.length == 0 ||
        !isDigit(previous->text.head[previous->text.length - 1])) {
        return false;
    }
    text = headOf(*previous);
    return true;
}

void stopped(CoordinateExplained& explained, const Reading& reading, const Reading* previous) {
    const page::Coordinate coordinate = explained.coordinate;
    const StopPoint& stop = reading.stop;
    const Character c = decode(stop.bytes, stop.length);
    ReadingNoteText& note = explained.notes[explained.noteCount++];
    Sentence& s = note.sentence;
    s.append("Qui la lettura si è fermata ");
    appendWhereItStopped(s, stop);
    s.append(": ");
    const AfterComma after = afterComma(stop.bytes + 1, stop.length - 1, stop.length == kStopBytesCapacity);
    const bool commaBetweenDigits = c.codePoint == ',' && isDigit(stop.before) && !after.digits.empty();
    if (commaBetweenDigits) {
        note.kind = ReadingNote::Comma;
        std::string_view before;
        if (numberBefore(previous, before)) {
            adviseComma(s, before, after);
        } else {
            s.append(
                "in questo programma il separatore decimale è il punto, non la virgola. Per esempio, scrivi 1.5 "
                "invece di 1,5.");
        }
    } else if (c.codePoint == '/') {
        note.kind = ReadingNote::Slash;
        s.append(
            "le frazioni non si possono scrivere così. Scrivi il numero in forma decimale: per esempio 0.5 invece di "
            "1/2.");
    } else if (c.valid && c.codePoint == kTypographicMinus) {
        note.kind = ReadingNote::MinusSign;
        s.append(
            "questo è il segno meno tipografico, che il programma non riconosce. Per il segno meno usa il tasto «-» "
            "(il trattino).");
    } else {
        note.kind = ReadingNote::Stopped;
        // What was taken already (a sign, a point) had begun a number that cannot go on here.
        if (reading.text.length > 0) {
            s.append("il numero appena cominciato con «");
            s.append(headOf(reading));
            s.append("» non può continuare così.");
        } else {
            s.append("un numero non può cominciare così.");
        }
    }
    s.append(zerosAfterAStop(coordinate));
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

// The exponent's letter as typed, with its sign when one followed: "e", "E-".
std::string_view exponentAsTyped(const ReadText& text) {
    const std::string_view typed(text.head, text.headLength);
    const std::size_t letter = typed.find_first_of("eE");
    if (letter == std::string_view::npos) {
        return "e";
    }
    const bool withSign = letter + 1 < typed.size() && (typed[letter + 1] == '+' || typed[letter + 1] == '-');
    return typed.substr(letter, withSign ? 2 : 1);
}

// The number typed before the exponent's letter.
std::string_view mantissaAsTyped(const ReadText& text) {
    const std::string_view typed(text.head, text.headLength);
    return typed.substr(0, typed.find_first_of("eE"));
}

// The float, with as many digits as tell it from `exact`, and "circa" when those digits are
// not its whole value.
void appendFloatApart(Sentence& s, float value, const Fraction& exact) {
    char text[kNaturalTextCapacity];
    const std::string_view digits(text, formatFloatApartFrom(value, exact, text));
    s.append(writesExactly(digits, value) ? "" : "circa ");
    s.append(digits);
}

// A number kept as it was read, which no float holds exactly: the float the program holds,
// and whether it is the nearest one, as one rounding would give. The program rounds the
// decimal to a double first, then to a float, and two roundings can land on the float
// that is not the nearest.
void explainInexact(CoordinateExplained& explained, const Reading& reading) {
    const Fraction typed = decimalFraction(reading.negative, reading.digits, reading.exponent);
    if (overflowed(typed) || equal(typed, floatFraction(reading.value))) {
        return;
    }
    Sentence& s = addNote(explained, ReadingNote::Inexact);
    if (has(reading, kDigitsDropped)) {
        char kept[kNumberTextCapacity];
        s.append("Il numero ridotto alle prime ");
        appendCount(s, kSignificantDigits);
        s.append(" cifre, ");
        s.append(std::string_view(
            kept, writeDecimalExactly(decimalOf(reading.negative, reading.digits, reading.exponent), kept)));
        s.append(",");
    } else {
        s.append("Il numero ");
        s.append(std::string_view(reading.text.head, reading.text.headLength));
        s.append(reading.text.length > reading.text.headLength ? "…" : "");
    }
    s.append(" non si può rappresentare esattamente come float: un float ha al massimo 24 cifre binarie significative");
    float nearest = 0.0f;
    const bool known = nearestFloat(typed, nearest);
    if (known && nearest == reading.value) {
        s.append(", e il float più vicino vale ");
        appendFloatApart(s, reading.value, typed);
    } else {
        s.append(". Il programma lo arrotonda prima a double e poi a float, e dopo i due arrotondamenti ottiene ");
        appendFloatApart(s, reading.value, typed);
        if (known) {
            s.append(", mentre il float più vicino vale ");
            appendFloatApart(s, nearest, typed);
        }
    }
    s.append(".");
}

// Whether the bytes hold anything but blanks.
bool moreThanBlanks(std::string_view bytes) { return bytes.find_first_not_of(" \t\v\f") != std::string_view::npos; }

// What stood after the fourth number on its line, which the program does not read.
void explainLeftUnread(CoordinateExplained& explained, const Reading& reading, const RestOfLine& rest) {
    const std::string_view bytes(rest.bytes, rest.length);
    if (!moreThanBlanks(bytes) && !rest.cut) {
        return;
    }
    Sentence& s = addNote(explained, ReadingNote::LeftUnread);
    s.append("Dopo il quarto numero, sulla stessa riga, c'è ancora «");
    // As far as it can be quoted: printable characters and blanks.
    std::size_t end = 0;
    while (end < bytes.size()) {
        const Character next = decode(bytes.data() + end, bytes.size() - end);
        if (!(printable(next) || (next.valid && (next.codePoint == ' ' || next.codePoint == '\t')))) {
            break;
        }
        end += next.length;
    }
    std::size_t first = 0;
    while (first < end && (bytes[first] == ' ' || bytes[first] == '\t')) {
        ++first;
    }
    std::size_t last = end;
    while (last > first && (bytes[last - 1] == ' ' || bytes[last - 1] == '\t')) {
        --last;
    }
    s.append(bytes.substr(first, last - first));
    s.append(end < bytes.size() || rest.cut ? "…»" : "»");
    s.append(": il programma non legge questo testo, perché ha già le quattro coordinate.");
    // "3,5" read as 3: a decimal comma straight after the number.
    std::string_view before;
    if (bytes.size() > 1 && bytes[0] == ',' && isDigit(bytes[1]) && numberBefore(&reading, before)) {
        const AfterComma after = afterComma(bytes.data() + 1, bytes.size() - 1, rest.cut);
        s.append(" Se volevi scrivere un numero decimale, ricorda che ");
        adviseComma(s, before, after);
    }
}

}  // namespace

void appendCoordinateName(TextBuffer<8>& name, page::Coordinate coordinate) {
    const bool first = coordinate == page::Coordinate::X1 || coordinate == page::Coordinate::Y1;
    name.append(coordinate == page::Coordinate::X1 || coordinate == page::Coordinate::X2 ? "x" : "y");
    name.append(first ? "\u2081" : "\u2082");
}

CoordinateExplained explainReading(page::Coordinate coordinate, const Reading& reading, const Reading* previous,
                                   const RestOfLine* rest) {
    CoordinateExplained explained;
    explained.coordinate = coordinate;
    appendCoordinateName(explained.name, coordinate);
    appendReadText(explained.text, reading);
    appendSignificant(explained.value, reading.value, kDigitsTellingFloatsApart);
    TextBuffer<256>& summary = explained.summary;
    summary.append(explained.name.view());
    // Nine digits tell the float from any other, but are its exact value only sometimes.
    summary.append(writesExactly(explained.value.view(), reading.value) ? " = " : " \u2248 ");
    summary.append(explained.value.view());
    if (explained.text.length > 0) {
        summary.append(", dal testo «");
        summary.append(explained.text.view());
        summary.append("»");
        // "1.000" is a thousand to an Italian eye, and 1 to the program.
        if (explained.text.length == reading.text.headLength && groupedThousands(headOf(reading))) {
            summary.append(", dove il punto è il separatore decimale, non quello delle migliaia");
        }
    } else {
        summary.append(", nessun numero letto");
    }

    if (has(reading, kNotReached)) {
        add(explained, ReadingNote::NotReached,
            "Il programma non ha letto questa coordinata, perché la lettura si era già fermata: vale 0.");
        return explained;
    }
    if (has(reading, kInputEnded)) {
        add(explained, ReadingNote::Ended,
            "L'input è terminato prima di questa coordinata (con Ctrl+D o Ctrl+Z, o alla fine di un file), quindi "
            "vale 0.");
        return explained;
    }
    if (has(reading, kStoppedAtCharacter)) {
        stopped(explained, reading, previous);
        return explained;
    }
    if (has(reading, kBeyondFloatRange)) {
        Sentence& s = addNote(explained, ReadingNote::Overflow);
        s.append(
            "Il numero è, in valore assoluto, maggiore del più grande float: il programma ha preso al suo posto il "
            "float più grande in valore assoluto con lo stesso segno, che scrive come ");
        appendProgramNumber(s, reading.value);
        s.append(", e qui la lettura si è fermata.");
        s.append(nextAreZero(coordinate));
    }
    if (has(reading, kBareExponent)) {
        Sentence& s = addNote(explained, ReadingNote::BareExponent);
        s.append("Dopo «");
        s.append(exponentAsTyped(reading.text));
        s.append("» mancano le cifre dell'esponente: il programma ha preso solo il numero scritto prima, «");
        s.append(mantissaAsTyped(reading.text));
        s.append("», e qui la lettura si è fermata.");
        s.append(nextAreZero(coordinate));
    }
    if (has(reading, kDigitsDropped)) {
        Sentence& s = addNote(explained, ReadingNote::DigitsDropped);
        s.append("Il numero ha più di ");
        appendCount(s, kSignificantDigits);
        s.append(" cifre significative: il programma ha tenuto le prime ");
        appendCount(s, kSignificantDigits);
        s.append(" e ha scartato le altre, senza arrotondare.");
    }
    if (has(reading, kUnderflow)) {
        if (reading.value == 0.0f) {
            add(explained, ReadingNote::Underflow,
                "Il numero è, in valore assoluto, minore del più piccolo float positivo: per il programma vale 0.");
        } else {
            Sentence& s = addNote(explained, ReadingNote::Underflow);
            s.append(
                "Il numero è, in valore assoluto, minore del più piccolo float con tutte le 24 cifre binarie (circa ");
            appendProgramNumber(s, FLT_MIN);
            s.append("): i float più piccoli ne hanno meno, e il numero ne perde alcune.");
        }
    }
    // A number kept as it was read, but which no float holds exactly.
    if (!has(reading, kBeyondFloatRange) && !has(reading, kUnderflow)) {
        explainInexact(explained, reading);
    }
    if (rest != nullptr) {
        explainLeftUnread(explained, reading, *rest);
    }
    return explained;
}
