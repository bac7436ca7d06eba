// Every sentence the explanation says, held to the truth: for tens of thousands of generated
// inputs of every kind the explanation has words for, each sentence must be one of the
// sentences it writes, and each thing that sentence claims (a number, a character, a cause,
// an agreement or a difference) is worked out again here on its own: with GMP's exact
// rationals, the C library's correctly rounded conversions and printf, and a reading of the
// input's own bytes.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exact_model.h"
#include "memory_console.h"
#include "page/explanation.h"
#include "portable_generators.h"
#include "program/dialogue.h"

namespace {

using std::string;
using std::string_view;

// ---- Numbers as text, read and written independently of the program's own code.

// A decimal as typed, exactly: sign, digits with at most one point, optional exponent. Only
// the first 17 significant digits count, as the reader keeps them; nullopt when `text` is
// not such a number.
std::optional<mpq_class> decimalValue(string_view text, bool keepSeventeen = true) {
    // The number is gathered as a string of significant digits and a power of ten, scale, and
    // nothing is rounded on the way. For "1.50e2" the digits become "150", the two places after
    // the point take scale to -2, the exponent brings it back to 0, and the value is 150.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    string digits;
    long scale = 0;
    bool point = false, any = false;
    int significant = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        any = true;
        // Leading zeros are not stored, but a zero after the point still moves the scale. In
        // "0.05" the zero before the point changes nothing, the one after it makes scale -1, and
        // the 5 makes it -2, which gives 5/100. A text of zeros alone leaves digits empty.
        if (digits.empty() && c == '0') {
            if (point) --scale;
            continue;
        }
        // Digits past the 17th are cut, not rounded. Before the point each cut digit still stands
        // for a factor of ten, so scale grows: a whole number of 20 digits becomes its first 17
        // with scale 3. After the point a cut digit has no weight to keep.
        if (keepSeventeen && significant == 17) {
            if (!point) ++scale;
            continue;
        }
        digits += c;
        ++significant;
        if (point) --scale;
    }
    // Texts such as "", "-" or "." reach this line without a digit. They are no number, which must
    // stay distinct from a typed zero.
    if (!any) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        long exponent = 0;
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponentDigits = true;
            // The exponent stops growing once it has reached 100000000, so a long run of exponent
            // digits cannot overflow a long, even one of 32 bits. What it has reached by then is
            // far past the limit on scale below.
            if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (!exponentDigits) return std::nullopt;
        scale += negativeExponent ? -exponent : exponent;
    }
    // The whole text must have been used up: "1,5" stops at its comma and gives nullopt, not 1.
    if (i != text.size()) return std::nullopt;
    // Zero is settled before the limit on scale, because a zero with a huge exponent is still 0.
    // With the two lines swapped "0e999999" would give nullopt.
    if (digits.empty()) return mpq_class(0);
    if (scale > 100000 || scale < -100000) return std::nullopt;  // no sentence quotes such a number
    mpq_class value{mpz_class(digits, 10)};
    mpz_class ten;
    // GMP's power function takes an unsigned exponent, so the power is built from the absolute
    // scale, and the sign of scale then decides whether it divides or multiplies.
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(scale)));
    if (scale < 0) value /= ten;
    if (scale > 0) value *= ten;
    value.canonicalize();
    // In GMP's C++ interface -value is an expression object and not an mpq_class; the explicit
    // conversion gives both branches of the conditional one type.
    return negative ? mpq_class(-value) : value;
}

// "−17/23", "5", "-0.05" (with U+2212 or a hyphen for minus): an exact number as the forms
// write it.
std::optional<mpq_class> fractionValue(string_view text) {
    // The typographic minus takes three bytes in UTF-8 and is removed here, while a plain hyphen
    // is left for decimalValue to read. "−17/23" loses its sign, splits into 17 and 23, and the
    // quotient is negated at the end.
    bool negative = false;
    if (text.substr(0, 3) == "\u2212") {
        negative = true;
        text.remove_prefix(3);
    }
    const std::size_t slash = text.find('/');
    std::optional<mpq_class> value;
    if (slash == string_view::npos) {
        // False here and in the two calls below keeps every digit: these texts are numbers the
        // explanation wrote, and cutting them at 17 digits could hide a wrong digit further on.
        value = decimalValue(text, false);
    } else {
        const auto numerator = decimalValue(text.substr(0, slash), false);
        const auto denominator = decimalValue(text.substr(slash + 1), false);
        // The zero test must come before the division, since GMP treats a rational division by
        // zero as a fatal error, which would end the whole test program.
        if (!numerator || !denominator || *denominator == 0) return std::nullopt;
        value = *numerator / *denominator;
    }
    if (value && negative) *value = -*value;
    return value;
}

// printf's "%.*g", with negative zero as 0: how the program prints.
string printed(double value, int digits) {
    if (value == 0) return "0";
    // At 17 digits, the most this file asks for, %g writes at most 24 characters, as in
    // -1.7976931348623157e+308, so the text is not cut.
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}
string printed(float value) { return printed(static_cast<double>(value), 6); }

// An exact number rounded to six significant digits, half to even, laid out as printf
// lays out those six digits: what the program would print for it; nullopt beyond doubles.
std::optional<string> sixDigits(const mpq_class& value) {
    // Zero has to leave here: it has no leading digit, and the first loop below, which lowers x
    // until the power of ten no longer exceeds the magnitude, would not end for it.
    if (value == 0) return string("0");
    const mpq_class magnitude = abs(value);
    // x is to become the exponent of the leading digit. The difference of the two lengths is a
    // first estimate, since mpz_sizeinbase in base 10 may be one too large and the lengths say
    // nothing of the leading digits. The loops then settle it: for 3/4 they end at -1, because 0.1
    // <= 0.75 < 1.
    long x = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10)) -
             static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
    const auto power = [](long e) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(e)));
        return e >= 0 ? mpq_class(p) : mpq_class(1, p);
    };
    while (magnitude < power(x)) --x;
    while (magnitude >= power(x + 1)) ++x;
    // Within these bounds the six digits convert to a normal double, so strtod below neither
    // overflows nor loses digits to a subnormal.
    if (x > 300 || x < -300) return std::nullopt;
    // The scaled number lies from 100000 up to, but not including, 1000000, so its whole part is
    // the six digits and the remainder decides the rounding. For 3/4 it is 750000 with remainder
    // 0, the text is "750000e-6", and the result is "0.75".
    const mpq_class scaled = magnitude * power(5 - x);
    mpz_class quotient, remainder;
    mpz_fdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const mpz_class twice = 2 * remainder;
    // Comparing twice the remainder with the denominator tests for the half without a division.
    // Rounding may carry into a seventh digit, which needs no special case: 9.999996 scales to
    // 999999.6, becomes 1000000e-5, and prints as 10.
    if (twice > scaled.get_den() || (twice == scaled.get_den() && mpz_odd_p(quotient.get_mpz_t()))) ++quotient;
    const string text = (value < 0 ? "-" : "") + quotient.get_str() + "e" + std::to_string(x - 5);
    // A double keeps a decimal of six digits well enough for printf to give the same six back, so
    // going through strtod changes only the layout, which is then printf's own choice between
    // plain and exponent form.
    return printed(std::strtod(text.c_str(), nullptr), 6);
}

// The float nearest an exact number, rounded once, ties to even; infinite beyond the range.
float nearestFloat(const mpq_class& value) {
    // A float has 24 significant bits, and its smallest positive value is 2^-149. The range is
    // tested after the rounding, so that a number just above the largest float that still rounds
    // down to it stays finite, while one that rounds up to 2^128 becomes infinite.
    const mpq_class rounded = roundBinary(value, 24, -149);
    if (abs(rounded) >= twoToThe(128)) return value < 0 ? -INFINITY : INFINITY;
    // A value that has 24 bits and lies in the float range fits a double exactly, so neither get_d
    // nor the cast rounds a second time.
    return static_cast<float>(rounded.get_d());
}

// Going from float to double and from double to a rational loses nothing, so comparisons on the
// result are about the float's true value.
mpq_class exactOf(float value) { return mpq_class(static_cast<double>(value)); }

// The digits are counted on the written number, because mpz_sizeinbase may answer one too many in
// base 10, which would matter right at a limit. The sign is not counted, and 0 has one digit.
int digitsOf(const mpz_class& n) { return static_cast<int>(mpz_class(abs(n)).get_str().size()); }
// The limit of 15 digits holds for the numerator and the denominator each on its own. A whole
// number has denominator 1, so its numerator alone decides.
bool tooLongToWrite(const mpq_class& v) { return digitsOf(v.get_num()) > 15 || digitsOf(v.get_den()) > 15; }

// ---- The truth about an input, worked out here.

struct Truth {
    string input;
    Answer answer;
    // The order is x₁, y₁, x₂, y₂, the same as in typed, in kCoordinateNames and in the
    // explanation's coordinates, so one index serves for all of them.
    const Reading* readings[4];
    std::optional<mpq_class> typed[4];  // each coordinate's decimal as typed, where a number was read
    bool beyond = false;                // a coordinate beyond the float range
    bool digitsDropped = false;
    bool samePointTyped = false;
    bool exactKnown = false;  // the exact line is worked out (typed, not beyond, not one point)
    LineKind exactKind = LineKind::General;
    // Which of these mean something depends on exactKind: m and q for a general line, q alone for
    // a horizontal one, a alone for a vertical one. The others keep their 0, and for a horizontal
    // line that 0 is also the right slope.
    mpq_class m, q, a;  // of the exact line
    mpq_class dx, dy;
    string programEquation;
    // It stays empty when there is no exact line, and also when one of its numbers is outside what
    // sixDigits writes. In both cases there is no text to compare the program's equation with.
    std::optional<string> exactEquation;
};

// The intercept keeps its own sign after the plus, so a line with slope 2 and intercept -3 reads
// "y = 2 * x + -3". truthOf lays out the exact equation in the same way, since the two are later
// compared character by character.
string equationOf(const LineEquation& line) {
    switch (line.kind) {
        case LineKind::Horizontal:
            return "y = " + printed(line.intercept);
        case LineKind::Vertical:
            return "x = " + printed(line.abscissa);
        case LineKind::General:
            break;
    }
    return "y = " + printed(line.slope) + " * x + " + printed(line.intercept);
}

Truth truthOf(const string& input, const Answer& answer) {
    Truth t;
    t.input = input;
    t.answer = answer;
    t.readings[0] = &t.answer.x1;
    t.readings[1] = &t.answer.y1;
    t.readings[2] = &t.answer.x2;
    t.readings[3] = &t.answer.y2;
    for (int i = 0; i < 4; ++i) {
        // The loop runs over all four readings before the first early return, so the flags are
        // complete even when no exact line is worked out.
        const Reading& r = *t.readings[i];
        t.beyond = t.beyond || has(r, kBeyondFloatRange);
        t.digitsDropped = t.digitsDropped || has(r, kDigitsDropped);
        if (has(r, kNotReached) || has(r, kInputEnded) || has(r, kStoppedAtCharacter)) {
            // A coordinate that got no number takes part in the exact line as 0. An empty optional
            // is left for a text that decimalValue does not accept, and that stops the work on the
            // exact line further down.
            t.typed[i] = mpq_class(0);  // the coordinate keeps its 0
        } else if (r.text.length == r.text.headLength) {
            // The number's text, without a bare exponent letter and its sign.
            string text(r.text.head, r.text.headLength);
            // decimalValue refuses an exponent without digits, so "2E-" is cut to "2" first, the
            // part that the note on a bare exponent says was taken.
            if (has(r, kBareExponent)) text = text.substr(0, text.find_first_of("eE"));
            t.typed[i] = decimalValue(text);
        } else {
            // A text too long to keep whole: the digits the reader's record kept, which the
            // reader's own tests hold to the text.
            t.typed[i] =
                decimalValue((r.negative ? "-" : "") + std::to_string(r.digits) + "e" + std::to_string(r.exponent));
        }
    }
    // This is set before the early returns because the remarks on a single point quote the
    // program's equation, and for a single point there is no exact line.
    t.programEquation = equationOf(answer.line);
    // With a coordinate beyond the float range the program went on with another number than the
    // typed one, so exactKnown stays false and the forms and comparisons below have nothing to
    // rest on.
    if (t.beyond) return t;
    for (const auto& v : t.typed) {
        if (!v) return t;
    }
    const mpq_class &x1 = *t.typed[0], &y1 = *t.typed[1], &x2 = *t.typed[2], &y2 = *t.typed[3];
    // The comparison is between exact values and not between texts, so 1.50 and 1.5 are the same
    // coordinate. Two coordinates that were not read are both 0 and count as equal too.
    t.samePointTyped = x1 == x2 && y1 == y2;
    if (t.samePointTyped) return t;
    t.exactKnown = true;
    t.dx = x2 - x1;
    t.dy = y2 - y1;
    // Both differences cannot be zero after the return above. So the second branch is a true
    // vertical, and the division in the last one has a nonzero divisor and a nonzero result.
    if (t.dy == 0) {
        t.exactKind = LineKind::Horizontal;
        t.q = y1;
        t.exactEquation = sixDigits(t.q).has_value() ? std::optional("y = " + *sixDigits(t.q)) : std::nullopt;
    } else if (t.dx == 0) {
        t.exactKind = LineKind::Vertical;
        t.a = x1;
        t.exactEquation = sixDigits(t.a).has_value() ? std::optional("x = " + *sixDigits(t.a)) : std::nullopt;
    } else {
        t.exactKind = LineKind::General;
        // For (1, 2) and (3, 7) the differences are 2 and 5, m is 5/2, q is 2 - 5/2 = -1/2, and
        // the equation to compare with is "y = 2.5 * x + -0.5".
        t.m = t.dy / t.dx;
        t.q = y1 - t.m * x1;
        const auto m6 = sixDigits(t.m), q6 = sixDigits(t.q);
        if (m6 && q6) t.exactEquation = "y = " + *m6 + " * x + " + *q6;
    }
    return t;
}

// ---- Reading sentences.

bool eat(string_view& s, string_view literal) {
    // On a mismatch s is left as it was, so callers can try one opening after another on the same
    // text. A text shorter than the literal is simply a mismatch, because substr stops at the end.
    if (s.substr(0, literal.size()) != literal) return false;
    s.remove_prefix(literal.size());
    return true;
}

// The text up to `delimiter` (which is eaten too); false when it does not come.
bool upTo(string_view& s, string_view delimiter, string_view& taken) {
    // The first occurrence counts, so the delimiter must not occur inside the part that is wanted.
    // From "1.5 invece di 1,5." with the delimiter " invece di " it takes "1.5" and leaves "1,5.".
    // When it fails, both views stay unchanged.
    const std::size_t at = s.find(delimiter);
    if (at == string_view::npos) return false;
    taken = s.substr(0, at);
    s.remove_prefix(at + delimiter.size());
    return true;
}

const char* const kCoordinateNames[] = {"x\u2081", "y\u2081", "x\u2082", "y\u2082"};

// What the sentences claimed, by the form of sentence, for the report.
std::map<string, int> seen;

// Each checker returns "" when the sentence is true, else what is wrong.
using Verdict = string;

// A float written as the sentence writes it: "circa 0.100000001", digits that read back as it
// and are near it; or, without "circa", digits that are exactly its value.
Verdict checkFloatText(string_view text, float value) {
    // The text is passed by value, so removing "circa " here does not touch the caller's view. For
    // the float nearest 0.1, "circa 0.100000001" passes because the digits read back as that
    // float; the same digits without "circa" fail, as the float's exact value is longer. A plain
    // "0.5" passes, being exact.
    const bool about = eat(text, "circa ");
    if (std::strtof(string(text).c_str(), nullptr) != value) return string(text) + " is not the float";
    if (about) return "";
    const auto written = decimalValue(text, false);
    return written && *written == exactOf(value) ? "" : string(text) + " is not the float's exact value";
}

// The advice for a number written with a decimal comma: "Scrivi A invece di B." with B the
// number as typed (points grouping thousands, a comma before the decimals) and A the same
// number as the program reads it; or a sentence that offers no rewrite, and says why.
Verdict checkCommaAdvice(string_view s, string_view before, const string& input) {
    // After this common opening the continuations start with different words, so at most one of
    // the branches below matches. Each one must then account for the rest of the sentence, and
    // words left over make it false.
    if (!eat(s, "in questo programma il separatore decimale è il punto, non la virgola")) return "no known advice";
    if (eat(s, ". Per esempio, scrivi 1.5 invece di 1,5.")) {
        seen["comma: an example"]++;
        return s.empty() ? "" : "words after the example";
    }
    if (eat(s, ". Ma questa virgola segue l'esponente di «")) {
        string_view number;
        if (!upTo(s,
                  "», e nella scrittura con la «e» l'esponente è sempre un numero intero. Per questo il numero non "
                  "si corregge mettendo un punto al posto della virgola.",
                  number) ||
            !s.empty())
            return "the exponent's sentence";
        seen["comma: after an exponent"]++;
        // The quoted number must be the whole text read before the comma, exponent included: for
        // "1e5,2" that is "1e5".
        if (number != before) return "quotes " + string(number) + ", not the number before the comma";
        return number.find_first_of("eE") == string_view::npos ? "there is no exponent" : "";
    }
    if (eat(s, ". Ma «")) {
        string_view number;
        if (!upTo(s,
                  "» ha già un punto, e un numero ha un solo separatore decimale, quindi non è chiaro quale numero "
                  "volessi scrivere.",
                  number) ||
            !s.empty())
            return "the two separators' sentence";
        seen["comma: two separators"]++;
        // Both parts are needed: the quoted number is the one before the comma, and it already has
        // a point, as "1.25" does in "1.25,3".
        return number == before && number.find('.') != string_view::npos ? "" : "no point in " + string(number);
    }
    const bool thousands = eat(s, ", e non si usa il punto per separare le migliaia. Scrivi ");
    if (!thousands && !eat(s, ". Scrivi ")) return "no known advice";
    string_view rewritten, typed;
    // Ending on the ellipsis of a shortened number, or on a full stop.
    if (!upTo(s, " invece di ", rewritten) || s.empty()) return "the advice's form";
    // The ellipsis takes three bytes in UTF-8, hence the threes here and below. A shortened number
    // ends the sentence on its ellipsis with no full stop, so there is nothing to remove in that
    // case; otherwise the last byte is the full stop and is not part of the number.
    const bool endsShortened = s.size() >= 3 && s.substr(s.size() - 3) == "…";
    if (!endsShortened && s.back() != '.') return "the advice's end";
    typed = endsShortened ? s : s.substr(0, s.size() - 1);
    seen[thousands ? "comma: thousands grouped" : "comma: decimals"]++;
    // Shortened on both sides alike, or whole.
    const bool cut = rewritten.size() >= 3 && rewritten.substr(rewritten.size() - 3) == "…";
    // If just one side were shortened, the comparison of values below would set a beginning
    // against a whole number.
    if (cut != (typed.size() >= 3 && typed.substr(typed.size() - 3) == "…")) return "shortened on one side only";
    const string_view a = cut ? rewritten.substr(0, rewritten.size() - 3) : rewritten;
    const string_view b = cut ? typed.substr(0, typed.size() - 3) : typed;
    // B is in the input as typed, and starts with the number before the comma.
    if (input.find(string(b)) == string::npos) return "quotes " + string(b) + ", which was not typed";
    // The size is tested before b[before.size()] is read, which keeps the index inside the text.
    // With "1" read before the comma, "1,5" passes, while "1" alone or "12,5" does not.
    if (b.substr(0, before.size()) != before || b.size() <= before.size() || b[before.size()] != ',')
        return "not the number before the comma";
    // Read as Italian: points group thousands, the comma is the decimal point.
    string italian;
    // The typed number is turned into the program's notation: points are dropped and the comma
    // becomes a point, so "1.234,5" becomes "1234.5". A point is accepted only under the advice
    // that speaks of thousands; elsewhere it would leave two possible readings.
    for (const char c : b) {
        if (c == '.') {
            if (!thousands) return "a point in a number without thousands";
            continue;
        }
        italian += c == ',' ? '.' : c;
    }
    // Every digit counts in both numbers, so a rewrite that changed a digit past the 17th would
    // still be caught.
    const auto intended = decimalValue(italian, false);
    const auto offered = decimalValue(a, false);
    if (!intended || !offered) return "not numbers: " + string(a) + " and " + string(b);
    if (*intended != *offered) return string(a) + " is not " + string(b);
    // And the program reads all of A as one number.
    MemoryConsole console(string(a) + "\n");
    // The advice is put to the program's own reader, because a rewrite that has the right value
    // but that the program stops in the middle of would be no help. Dropped digits are allowed,
    // since a long number loses them however it is written; the length shows whether the text was
    // taken to its end.
    float value = 0;
    const Reading reading = readCoordinate(*console, value);
    if (reading.facts != 0 && reading.facts != kDigitsDropped)
        return "the program does not read " + string(a) + " whole";
    if (reading.text.length != a.size()) return "the program reads only part of " + string(a);
    return "";
}

// What a note adds for the coordinates after this one: none after y₂.
string nextAreZero(int index) { return index == 3 ? "" : " Le coordinate non ancora lette valgono 0."; }

// The number before a comma, as the reader took it, when its text is whole.
string_view numberText(const Reading& r) { return {r.text.head, r.text.headLength}; }

// The kind comes from the explanation and is not believed: each case matches the wording, takes
// out what the sentence quotes, and compares that with the reading's facts, its value and its
// text. Where the text was too long to be kept whole, several cases stop after the wording, having
// no full text to compare with.
Verdict checkNote(const Truth& t, int index, page::ReadingNote kind, string_view s) {
    const Reading& r = *t.readings[index];
    const string value = printed(r.value);
    // This backs the sentences that say the reading stopped here: each later coordinate must be
    // marked as not reached and hold 0. For the fourth coordinate the loop does not run, and the
    // claim holds by itself.
    const auto laterNotRead = [&]() -> Verdict {
        for (int later = index + 1; later < 4; ++later) {
            if (t.readings[later]->value != 0.0f || !has(*t.readings[later], kNotReached))
                return "a later coordinate was read, or is not 0";
        }
        return "";
    };
    switch (kind) {
        case page::ReadingNote::NotReached:
            seen["note: not reached"]++;
            if (s != "Il programma non ha letto questa coordinata, perché la lettura si era già fermata: vale 0.")
                return "wording";
            return has(r, kNotReached) && r.value == 0.0f ? "" : "it was read";
        case page::ReadingNote::Ended:
            seen["note: ended"]++;
            if (s !=
                "L'input è terminato prima di questa coordinata (con Ctrl+D o Ctrl+Z, o alla fine di un file), "
                "quindi vale 0.")
                return "wording";
            return has(r, kInputEnded) && r.value == 0.0f ? "" : "the input had not ended";
        case page::ReadingNote::Overflow: {
            seen["note: beyond the float range"]++;
            string_view shown;
            if (!eat(s,
                     "Il numero è, in valore assoluto, maggiore del più grande float: il programma ha preso al suo "
                     "posto il float più grande in valore assoluto con lo stesso segno, che scrive come ") ||
                !upTo(s, ", e qui la lettura si è fermata.", shown) || s != nextAreZero(index))
                return "wording";
            if (r.text.length != r.text.headLength) return "";  // too long to look at here
            const auto typed = decimalValue(numberText(r));
            // The comparison with the largest float is exact, on the decimal as typed. The value
            // held must then be that largest float with the typed sign and not an infinity, and
            // the text shown must be its print.
            if (!typed || abs(*typed) <= exactOf(FLT_MAX)) return "not beyond the largest float";
            if (r.value != (*typed < 0 ? -FLT_MAX : FLT_MAX)) return "not the largest float of its sign";
            if (shown != printed(r.value)) return "not the value held";
            return laterNotRead();
        }
        case page::ReadingNote::BareExponent: {
            seen["note: a bare exponent"]++;
            string_view letters, shown;
            if (!eat(s, "Dopo «") ||
                !upTo(s, "» mancano le cifre dell'esponente: il programma ha preso solo il numero scritto prima, «",
                      letters) ||
                !upTo(s, "», e qui la lettura si è fermata.", shown) || s != nextAreZero(index))
                return "wording";
            if (r.text.length != r.text.headLength) return "";  // too long to look at here
            const string_view text = numberText(r);
            // The letters quoted are everything from the exponent letter to the end of the text.
            // For "2E-" they are "E-", and what stands before, "2", must be the number shown and
            // the value held.
            const std::size_t at = text.find_first_of("eE");
            if (at == string_view::npos || text.substr(at) != letters) return "the letters typed were not those";
            const auto mantissa = decimalValue(text.substr(0, at));
            if (!mantissa || std::strtof(string(text.substr(0, at)).c_str(), nullptr) != r.value)
                return "not the number before the letter";
            if (shown != text.substr(0, at)) return "not the number typed before the letter";
            return laterNotRead();
        }
        case page::ReadingNote::DigitsDropped: {
            seen["note: digits dropped"]++;
            if (s !=
                "Il numero ha più di 17 cifre significative: il programma ha tenuto le prime 17 e ha scartato le "
                "altre, senza arrotondare.")
                return "wording";
            // The typed text's significant digits beyond the 17th are not all zeros.
            if (r.text.length != r.text.headLength) return "";  // too long to look at here
            const string_view text = numberText(r);
            string digits;
            // The text is cut at the exponent letter so that the exponent's digits are not
            // counted, and zeros are skipped until the first significant digit. In "0.00123e10"
            // just the digits 1, 2 and 3 count.
            for (const char c : text.substr(0, text.find_first_of("eE"))) {
                if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
            }
            // Zeros cut off the end change nothing, so a 1 followed by twenty zeros must not get
            // this note although it has 21 digits: a digit other than 0 has to stand after the
            // 17th.
            return digits.size() > 17 && digits.find_first_not_of('0', 17) != string::npos ? "" : "no digits dropped";
        }
        case page::ReadingNote::Underflow: {
            const auto typed = decimalValue(numberText(r));
            if (r.text.length != r.text.headLength) return "";
            if (!typed || *typed == 0) return "not a number, or zero";
            if (s ==
                "Il numero è, in valore assoluto, minore del più piccolo float positivo: per il programma vale 0.") {
                seen["note: below the floats, 0"]++;
                // Being below the smallest positive float is not enough for the value 0: 1e-45 is
                // less than 2^-149, about 1.4e-45, but nearer to it than to 0, and rounds up to
                // it. So the value held is tested as well.
                return abs(*typed) < twoToThe(-149) && r.value == 0.0f ? "" : "not below the smallest float";
            }
            seen["note: below the normal floats"]++;
            if (s !=
                "Il numero è, in valore assoluto, minore del più piccolo float con tutte le 24 cifre binarie "
                "(circa " +
                    printed(FLT_MIN) + "): i float più piccoli ne hanno meno, e il numero ne perde alcune.")
                return "wording";
            // Below the smallest normal float a number may still be exact, when its few bits
            // suffice. The last condition asks that something was really lost, as the sentence
            // claims.
            return abs(*typed) < exactOf(FLT_MIN) && r.value != 0.0f && exactOf(r.value) != *typed ? "" : "not so";
        }
        case page::ReadingNote::Inexact: {
            const auto typed = t.typed[index];
            if (!typed) return "";
            string_view quoted;
            constexpr string_view kNotAFloat =
                " non si può rappresentare esattamente come float: un float ha al massimo 24 cifre binarie "
                "significative";
            // The two openings quote different texts: the first a number already cut to 17 digits,
            // which must equal the typed value kept in Truth, the second the typed characters
            // themselves, whole or as their beginning with an ellipsis.
            if (eat(s, "Il numero ridotto alle prime 17 cifre, ")) {
                if (!upTo(s, string(",") + string(kNotAFloat), quoted)) return "wording";
                const auto kept = decimalValue(quoted, false);
                if (!kept || *kept != *typed) return "not the digits kept";
            } else if (eat(s, "Il numero ")) {
                if (!upTo(s, kNotAFloat, quoted)) return "wording";
                if (quoted != numberText(r) && quoted != string(numberText(r)) + "…") return "not the number typed";
            } else {
                return "wording";
            }
            // The sentence claims that the number is no float, so one that the float holds exactly
            // makes it false, whatever it says about the nearest float.
            if (exactOf(r.value) == *typed) return "the float holds it exactly";
            const float nearest = nearestFloat(*typed);
            // What the C library's conversion of the decimal gives, rounded once and twice.
            const string decimal = string(numberText(r));
            string_view held, other;
            if (eat(s, ", e il float più vicino vale ")) {
                seen["note: inexact, the nearest float"]++;
                if (s.empty() || s.back() != '.') return "wording";
                held = s.substr(0, s.size() - 1);
                if (Verdict v = checkFloatText(held, r.value); !v.empty()) return v;
                // With this ending a single rounding of the typed number must lead to the float
                // held. The other ending, checked below, is for the numbers where rounding twice
                // leads to a different float, and it fails when the two agree.
                return nearest == r.value ? "" : "not the nearest float";
            }
            if (!eat(s,
                     ". Il programma lo arrotonda prima a double e poi a float, e dopo i due arrotondamenti ottiene "))
                return "wording";
            seen["note: inexact, two roundings"]++;
            if (!upTo(s, ", mentre il float più vicino vale ", held) || s.empty() || s.back() != '.') return "wording";
            other = s.substr(0, s.size() - 1);
            if (Verdict v = checkFloatText(held, r.value); !v.empty()) return v;
            if (Verdict v = checkFloatText(other, nearest); !v.empty()) return "the nearest: " + v;
            if (nearest == r.value) return "the float held is the nearest";
            // Two roundings: the double nearest the decimal, then the float nearest that.
            const float twice = static_cast<float>(roundBinary(*typed, 53, -1074).get_d());
            return twice == r.value ? "" : "not what two roundings give";
        }
        case page::ReadingNote::LeftUnread: {
            seen["note: left unread"]++;
            string_view rest;
            if (!eat(s, "Dopo il quarto numero, sulla stessa riga, c'è ancora «") ||
                !upTo(s, "»: il programma non legge questo testo, perché ha già le quattro coordinate.", rest))
                return "wording";
            const bool cut = rest.size() >= 3 && rest.substr(rest.size() - 3) == "…";
            const string_view shown = cut ? rest.substr(0, rest.size() - 3) : rest;
            // Blanks after the fourth number are ordinary, so a note about them alone would be
            // wrong.
            if (shown.find_first_not_of(" \t") == string_view::npos) return "nothing but blanks";
            // It stands in the input on the fourth number's line, right after that number's text.
            const string after4 = string(numberText(r));
            const auto trimmed = [](string_view text) {
                const std::size_t first = text.find_first_not_of(" \t");
                return first == string_view::npos ? string_view() : text.substr(first);
            };
            bool found = false;
            // The fourth number's text may occur earlier in the input too, so each occurrence is
            // tried until one is followed by the quoted rest. In "1 1\n1 1 abc" the text "1"
            // occurs four times, and the last occurrence is the one with "abc" after it.
            for (std::size_t at = t.input.find(after4); at != string::npos && !found;
                 at = t.input.find(after4, at + 1)) {
                const std::size_t from = at + after4.size();
                const std::size_t lineEnd = t.input.find('\n', from);
                const string_view line =
                    string_view(t.input).substr(from, lineEnd == string::npos ? string::npos : lineEnd - from);
                // Blanks before the rest are not part of the quote. A quote without an ellipsis
                // must reach the end of the line, with nothing but blanks after it; a shortened
                // one needs to match as far as it goes. The first comparison also guarantees that
                // the second substr starts inside the line.
                found = trimmed(line).substr(0, shown.size()) == shown &&
                        (cut || trimmed(line).substr(shown.size()).find_first_not_of(" \t") == string_view::npos);
            }
            if (!found) return "not what stands after the fourth number on its line";
            if (s.empty()) return "";
            if (!eat(s, " Se volevi scrivere un numero decimale, ricorda che ")) return "wording after the rest";
            seen["note: left unread, with a comma"]++;
            // The advice on decimals makes sense when the unread text begins with a comma, as ",5"
            // after a fourth number 1 does. That number is then the one before the comma.
            if (shown.empty() || shown[0] != ',') return "advice where no comma follows";
            return checkCommaAdvice(s, numberText(r), t.input);
        }
        case page::ReadingNote::Comma:
        case page::ReadingNote::Slash:
        case page::ReadingNote::MinusSign:
        case page::ReadingNote::Stopped: {
            // These four kinds share one sentence frame: where the reading stopped, then the
            // cause, then which coordinates are 0. The frame is checked first and taken off at
            // both ends, and the inner switch judges the cause that remains.
            if (!has(r, kStoppedAtCharacter)) return "the reading did not stop at a character";
            const StopPoint& stop = r.stop;
            if (stop.offset >= t.input.size()) return "no character there";
            // The input as the reader sees it: without carriage returns.
            string seenInput;
            for (const char c : t.input) {
                if (c != '\r') seenInput += c;
            }
            const char at = seenInput[stop.offset];
            string_view where;
            if (!eat(s, "Qui la lettura si è fermata ") || !upTo(s, ": ", where)) return "wording";
            const string following = seenInput.substr(stop.offset, 64);
            if (where == "alla fine della riga") {
                if (at != '\n') return "not at a line end";
            } else if (where == "a uno spazio") {
                if (at != ' ') return "not at a space";
            } else if (where == "a una tabulazione") {
                if (at != '\t') return "not at a tab";
            } else if (eat(where, "a un byte che non forma un carattere valido (0x")) {
                char hex[8];
                // The cast keeps a byte above 0x7F from being sign-extended: where char is signed,
                // the byte 0xE9 would otherwise print as FFFFFFE9. As an unsigned char it gives
                // two digits, which fit the buffer with the bracket and the final zero.
                std::snprintf(hex, sizeof hex, "%02X)", static_cast<unsigned char>(at));
                if (where != hex) return "not that byte";
            } else if (eat(where, "al carattere di controllo U+")) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned char>(at));
                if (where != hex) return "not that control character";
            } else {
                string_view character;
                if (!(eat(where, "alla virgola «") || eat(where, "alla barra «") || eat(where, "al carattere «")) ||
                    !upTo(where, "»", character))
                    return "wording of where";
                // The quoted character may take several bytes, so it is compared as a beginning of
                // the text that follows and not as a single char.
                if (following.substr(0, character.size()) != character) return "not at that character";
                string_view quoted;
                if (!where.empty() && (!eat(where, " (nel testo «") || !upTo(where, "»)", quoted) || !where.empty()))
                    return "does not quote what follows";
                // Whole, or its start with "…" when the text goes on.
                if (quoted.size() >= 3 && quoted.substr(quoted.size() - 3) == "…") quoted.remove_suffix(3);
                if (following.substr(0, quoted.size()) != quoted) return "does not quote what follows";
            }
            // For the last coordinate there are no others.
            const string_view kZeros =
                index == 3 ? " Questa coordinata vale 0." : " Questa coordinata e quelle non ancora lette valgono 0.";
            if (s.size() < kZeros.size() || s.substr(s.size() - kZeros.size()) != kZeros) return "wording of the end";
            // The fixed ending comes off here so that below s is just the cause, which can be
            // compared whole.
            s.remove_suffix(kZeros.size());
            if (r.value != 0.0f) return "the coordinate is not 0";
            if (Verdict later = laterNotRead(); !later.empty()) return later;
            switch (kind) {
                case page::ReadingNote::Comma: {
                    // A comma between digits, the number before it just read.
                    const bool digitAfter = stop.offset + 1 < seenInput.size() && seenInput[stop.offset + 1] >= '0' &&
                                            seenInput[stop.offset + 1] <= '9';
                    if (at != ',' || !digitAfter) return "not a comma before a digit";
                    // The number before the comma belongs to the previous coordinate. For "1,5"
                    // the 1 is read as x₁, and the reading of y₁ stops at the comma, so the note
                    // on y₁ needs the text of x₁. The first coordinate has none before it and
                    // passes an empty text.
                    const Reading* before = index > 0 ? t.readings[index - 1] : nullptr;
                    return checkCommaAdvice(s, before != nullptr ? numberText(*before) : string_view(), t.input);
                }
                case page::ReadingNote::Slash:
                    seen["note: a slash"]++;
                    return at == '/' && s == "le frazioni non si possono scrivere così. Scrivi il numero in forma "
                                             "decimale: per esempio 0.5 invece di 1/2."
                               ? ""
                               : "not a slash, or wording";
                case page::ReadingNote::MinusSign:
                    seen["note: a typographic minus"]++;
                    return following.substr(0, 3) == "\u2212" &&
                                   s == "questo è il segno meno tipografico, che il programma non riconosce. Per il "
                                        "segno meno usa il tasto «-» (il trattino)."
                               ? ""
                               : "not a typographic minus, or wording";
                default:
                    break;
            }
            // No number can start there; or what was taken (a sign, a point) cannot go on.
            const bool begun = r.text.length > 0;
            // A text of some length here means that a sign or a point had been taken before the
            // stop: in "+.x" the text is "+." and the stop is at the x. The claim that it cannot
            // go on is false if the next character is a digit.
            if (begun) {
                seen["note: stopped within a number"]++;
                if (s != "il numero appena cominciato con «" + string(numberText(r)) + "» non può continuare così.")
                    return "wording";
                return (at >= '0' && at <= '9') ? "a digit can continue it" : "";
            }
            seen["note: stopped before a number"]++;
            if (s != "un numero non può cominciare così.") return "wording";
            // The first character of a number can be a digit, a sign or a point. With one of these
            // at the stop, the sentence that a number cannot begin so would be false.
            return (at >= '0' && at <= '9') || at == '+' || at == '-' || at == '.' ? "a number can start there" : "";
        }
    }
    return "an unknown note";
}

// "x₁ ≈ 0.100000001, dal testo «0.1»": the value held, with "=" only where the digits are
// its whole value, and the text it was read from, whole or with its middle left out and
// counted; a word where the text looks like a whole number with its thousands grouped.
Verdict checkReading(const Truth& t, int index, string_view s) {
    const Reading& r = *t.readings[index];
    string_view name, value;
    if (!upTo(s, " ", name) || name != kCoordinateNames[index]) return "not this coordinate's name";
    const bool exact = eat(s, "= ");
    if (!exact && !eat(s, "\u2248 ")) return "neither = nor ≈";
    if (!upTo(s, ", ", value)) return "wording";
    // Reading the digits back must give the same float under both signs. The equals sign claims
    // more, that the digits are the float's exact value, and the next line tests that.
    if (std::strtof(string(value).c_str(), nullptr) != r.value) return "not the value held";
    if (exact && checkFloatText(value, r.value) != "") return "not its exact value";
    if (s == "nessun numero letto") {
        seen["reading: no number"]++;
        return r.text.length == 0 ? "" : "a number was read";
    }
    string_view text;
    if (!eat(s, "dal testo «") || !upTo(s, "»", text)) return "wording";
    seen["reading: a number"]++;
    const string head(r.text.head, r.text.headLength);
    // The record keeps the beginning and the end of the text. When their lengths add up to the
    // full length nothing is missing and the quote is the two joined; otherwise it must have an
    // ellipsis between them and the true number of characters.
    if (r.text.length == r.text.headLength + r.text.tailLength) {
        if (text != head + string(r.text.tail, r.text.tailLength)) return "not the text read";
    } else if (text != head + "…" + string(r.text.tail, r.text.tailLength) + " (" + std::to_string(r.text.length) +
                           " caratteri)") {
        return "not the text read, shortened";
    }
    // "1.000", "-12.345.678": digits in groups of three after the first.
    bool grouped = false;
    // The test passes over an optional sign, one to three digits, and then groups of a point and
    // three digits, which must end exactly at the end of the text. "1.000" has one group and
    // passes; "1.0000" has a digit left over and "1234.567" has four leading digits, so neither
    // does.
    if (r.text.length == r.text.headLength) {
        std::size_t i = head[0] == '-' || head[0] == '+' ? 1 : 0;
        std::size_t lead = 0;
        while (i < head.size() && std::isdigit(static_cast<unsigned char>(head[i]))) ++i, ++lead;
        std::size_t groups = 0;
        while (lead >= 1 && lead <= 3 && i + 4 <= head.size() && head[i] == '.' &&
               std::isdigit(static_cast<unsigned char>(head[i + 1])) &&
               std::isdigit(static_cast<unsigned char>(head[i + 2])) &&
               std::isdigit(static_cast<unsigned char>(head[i + 3]))) {
            i += 4;
            ++groups;
        }
        grouped = groups > 0 && i == head.size();
    }
    // The remark about the point is required exactly where the text could be misread: leaving it
    // out of "1.000" is as false as adding it to "1.5".
    if (s.empty()) return grouped ? "no word on the point" : "";
    if (s != ", dove il punto è il separatore decimale, non quello delle migliaia") return "wording";
    seen["reading: a point that could group thousands"]++;
    return grouped ? "" : "the text does not group thousands";
}

// After the slope's step, where two coordinates differ but print alike with the program's
// six digits: " Attenzione: x₁ e x₂ sono diversi (circa a e b), anche se con 6 cifre
// significative si scrivono uguali." and " Lo stesso vale per y₁ e y₂ (circa c e d)."; or the
// same first sentence for y alone. Eats what it checked.
Verdict checkAlike(string_view& s, const Truth& t) {
    bool first = true;
    // The loop takes the first sentence with its full wording and a second one with the short
    // wording, as first changes after one round. If neither is there, the text is left alone, and
    // the caller finds whatever remains.
    while (eat(s, first ? " Attenzione: " : " Lo stesso vale per ")) {
        string_view name, other, a, b;
        const bool opening = first;
        if (!upTo(s, " e ", name) || !upTo(s, opening ? " sono diversi (" : " (", other) || !upTo(s, " e ", a) ||
            !upTo(s, opening ? "), anche se con 6 cifre significative si scrivono uguali." : ").", b))
            return "wording of the difference";
        first = false;
        if (!((name == "x\u2081" && other == "x\u2082") || (name == "y\u2081" && other == "y\u2082")))
            return "names no coordinates";
        if (!opening && name != "y\u2081") return "the same, for the x again";
        seen["step: alike but different"]++;
        const bool x = name == "x\u2081";
        const float firstValue = x ? t.answer.x1.value : t.answer.y1.value;
        const float secondValue = x ? t.answer.x2.value : t.answer.y2.value;
        // One "circa" stands for both numbers, so it is taken from the first and governs the
        // exactness test of both.
        const bool about = eat(a, "circa ");
        if (std::strtof(string(a).c_str(), nullptr) != firstValue ||
            std::strtof(string(b).c_str(), nullptr) != secondValue)
            return "not the coordinates";
        if (!about && (checkFloatText(a, firstValue) != "" || checkFloatText(b, secondValue) != ""))
            return "not their exact values";
        // Two different coordinates can look equal in the step above: 0.1234567 and 0.1234568 both
        // print as 0.123457. The sentence is true when the floats differ and their six digits do
        // not, so both conditions are tested.
        if (firstValue == secondValue || printed(firstValue) != printed(secondValue))
            return "they do not print alike, or are equal";
    }
    return "";
}

Verdict checkStep(const Truth& t, string_view s) {
    // The steps describe what the program worked out, so they are held to the floats it read and
    // not to the typed decimals in Truth.
    const float x1 = t.answer.x1.value, y1 = t.answer.y1.value, x2 = t.answer.x2.value, y2 = t.answer.y2.value;
    const LineEquation& line = t.answer.line;
    if (eat(s, "Equazione: ")) {
        seen["step: the equation"]++;
        return s == t.programEquation ? "" : "not the program's equation";
    }
    if (eat(s, "Nel grafico, la retta incontra ")) {
        // As the picture works them out: (0, q) with the program's own q, and (-q/m, 0) from
        // the program's floats exactly, rounded to 64 bits and then to float, or (a, 0).
        seen["step: the crossings"]++;
        if (x1 == x2 && y1 == y2) return "crossings for a single point";
        const bool vertical = line.kind == LineKind::Vertical;
        // An infinite intercept has no place on the y axis and gives no crossing there, and
        // without a finite intercept the x crossing of a general line is not worked out either. A
        // horizontal line leaves x empty.
        const bool yCrossing = !vertical && std::isfinite(line.intercept);
        std::optional<float> x;
        if (vertical) {
            x = line.abscissa;
        } else if (line.kind == LineKind::General && std::isfinite(line.intercept)) {
            x = nearestFloat(extended(-exactOf(line.intercept) / exactOf(line.slope)));
        }
        if (x && !std::isfinite(*x)) x.reset();
        string expected;
        // The whole sentence is built anew and compared at once. With slope 2 and intercept -4 it
        // must say that the line meets the y axis in (0, -4) and the x axis in (2, 0), since 4 / 2
        // = 2; a crossing that does not exist must not be mentioned.
        if (yCrossing) expected += "l'asse y in (0, " + printed(line.intercept) + "), cioè (0, q)";
        if (x) {
            expected += string(yCrossing ? ", e " : "") + "l'asse x in (" + printed(*x) + ", 0)" +
                        (vertical ? "" : ", con x = \u2212q / m arrotondato a float");
        }
        return s == expected + "." ? "" : "not where the line crosses the axes";
    }
    if (eat(s, "Così come li ha letti il programma, i due punti coincidono: x\u2081 = x\u2082 = ")) {
        seen["step: one point"]++;
        const string expected = printed(x1) + " e y\u2081 = y\u2082 = " + printed(y1) +
                                ". Per un solo punto passano infinite rette: il programma sceglie quella orizzontale.";
        return s == expected && x1 == x2 && y1 == y2 && line.kind == LineKind::Horizontal ? "" : "not one point";
    }
    if (eat(s, "x\u2081 = x\u2082 = ")) {
        seen["step: vertical"]++;
        return s == printed(x1) + ": la retta è parallela all'asse y (verticale)." && x1 == x2 && y1 != y2 &&
                       line.kind == LineKind::Vertical
                   ? ""
                   : "not vertical";
    }
    if (eat(s, "y\u2081 = y\u2082 = ")) {
        seen["step: horizontal"]++;
        return s == printed(y1) + ": la retta è parallela all'asse x (orizzontale)." && y1 == y2 && x1 != x2 &&
                       line.kind == LineKind::Horizontal
                   ? ""
                   : "not horizontal";
    }
    // A negative number after an operator stands in brackets, the first of a difference does not.
    // For (1, -2) and (4, 3) the quotient reads (3 − (-2)) / (4 − 1), and the slope printed after
    // it is 1.66667.
    const auto operand = [](float v, bool after) {
        const string p = printed(v);
        return after && p[0] == '-' ? "(" + p + ")" : p;
    };
    if (eat(s, "Coefficiente angolare: m = (y\u2082 \u2212 y\u2081) / (x\u2082 \u2212 x\u2081) = ")) {
        const string operands = "(" + operand(y2, false) + " \u2212 " + operand(y1, true) + ") / (" +
                                operand(x2, false) + " \u2212 " + operand(x1, true) + ")";
        if (!eat(s, operands)) return "not the coordinates";
        // With equal coordinates the slope's step would not exist: such points are worded as a
        // vertical line, a horizontal line or one point above.
        if (x1 == x2 || y1 == y2) return "a division by a zero difference";
        string_view rest;
        if (eat(s,
                ": il risultato è troppo vicino a 0 per un float e diventa 0. Per questo il programma dà la retta "
                "orizzontale che passa per il primo punto.")) {
            seen["step: slope too small"]++;
            // A slope that became 0 must have turned the line into the horizontal through the
            // first point, so the intercept is y₁ itself. In the branch below, an infinite slope
            // must have given the vertical through x₁.
            if (!(line.slope == 0.0f && line.kind == LineKind::Horizontal && line.intercept == y1)) return "not so";
        } else if (eat(s,
                       ": il risultato è troppo grande, in valore assoluto, per un float. Per questo il programma dà "
                       "la retta verticale che passa per il primo punto.")) {
            seen["step: slope too large"]++;
            if (!(std::isinf(line.slope) && line.kind == LineKind::Vertical && line.abscissa == x1)) return "not so";
        } else {
            seen["step: slope"]++;
            if (!eat(s, " = " + printed(line.slope)) || line.kind != LineKind::General) return "not the slope";
            // The full stop is optional after the slope. If sentences about look-alike coordinates
            // follow, checkAlike takes them off next, and what is still left after that makes the
            // step false.
            if (!s.empty() && !eat(s, ".")) return "wording after the slope";
        }
        if (Verdict alike = checkAlike(s, t); !alike.empty()) return alike;
        return s.empty() ? "" : "words left over";
    }
    if (eat(s, "Ordinata all'origine: q = y\u2081 \u2212 m \u00b7 x\u2081 = ")) {
        const string operands =
            operand(y1, false) + " \u2212 " + operand(line.slope, true) + " \u00b7 " + operand(x1, true);
        if (!eat(s, operands)) return "not the numbers";
        // The same operands can have two endings. The one about size needs an infinite intercept,
        // and it quotes the infinity as the program prints it; the plain one needs a finite
        // intercept.
        if (s == ": il risultato è troppo grande, in valore assoluto, per un float, e il programma scrive " +
                     printed(line.intercept) + ".") {
            seen["step: intercept too large"]++;
            return std::isinf(line.intercept) ? "" : "not infinite";
        }
        seen["step: intercept"]++;
        return s == " = " + printed(line.intercept) && std::isfinite(line.intercept) ? "" : "not the intercept";
    }
    // A sentence that no branch recognises counts as false, so a new or reworded step in the
    // explanation needs its branch here as well.
    return "an unknown step";
}

// The forms speak of the exact line, so the numbers are held to Truth's rationals and not to the
// program's floats. The first three cases compare the label; the others also read the number out
// of the text and compare its value.
Verdict checkForm(const Truth& t, page::ExactForm form, string_view label, string_view text) {
    if (!t.exactKnown) return "a form without an exact line";
    switch (form) {
        case page::ExactForm::Explicit:
            seen["form: explicit"]++;
            return label == (t.exactKind == LineKind::Vertical ? "Retta parallela all'asse y" : "Forma esplicita")
                       ? ""
                       : "the explicit form's label";
        case page::ExactForm::Decimal:
            seen["form: decimals"]++;
            return label == "Forma esplicita con i decimali" ? "" : "label";
        case page::ExactForm::Implicit:
            seen["form: implicit"]++;
            return label == "Forma implicita" ? "" : "label";
        case page::ExactForm::Slope: {
            seen["form: m"]++;
            if (label != "Coefficiente angolare") return "label";
            if (text == "m non è definito: la retta è parallela all'asse y")
                return t.exactKind == LineKind::Vertical ? "" : "m exists";
            if (!eat(text, "m = ")) return "wording";
            const auto value = fractionValue(text);
            // A horizontal line has the slope 0, which is written like another slope; a vertical
            // one has none and must use the sentence above.
            const mpq_class m = t.exactKind == LineKind::General ? t.m : mpq_class(0);
            // A number too long to write must not appear as a form at all. The remarks name such
            // forms, and falseClaims counts the short ones, so the three checks have to use the
            // same limit.
            return t.exactKind != LineKind::Vertical && value && *value == m && !tooLongToWrite(m) ? "" : "not m";
        }
        case page::ExactForm::Intercept: {
            seen["form: q"]++;
            if (label != "Ordinata all'origine" || !eat(text, "q = ")) return "wording";
            const auto value = fractionValue(text);
            return t.exactKind != LineKind::Vertical && value && *value == t.q && !tooLongToWrite(t.q) ? "" : "not q";
        }
        case page::ExactForm::YCrossing: {
            seen["form: y crossing"]++;
            if (label != "Intersezione con l'asse y" || !eat(text, "(0; ") || !text.ends_with(")")) return "wording";
            const auto value = fractionValue(text.substr(0, text.size() - 1));
            return t.exactKind != LineKind::Vertical && value && *value == t.q && !tooLongToWrite(t.q) ? ""
                                                                                                       : "not (0; q)";
        }
        case page::ExactForm::XCrossing: {
            seen["form: x crossing"]++;
            if (label != "Intersezione con l'asse x" || !eat(text, "(") || !text.ends_with("; 0)")) return "wording";
            if (t.exactKind == LineKind::Horizontal) return "a horizontal line crosses no x axis";
            // In a general line dy is not 0, so neither is m, and the division is allowed. For m =
            // 5/2 and q = -1/2 the crossing is 1/5.
            const mpq_class x = t.exactKind == LineKind::Vertical ? t.a : mpq_class(-t.q / t.m);
            // Four is the length of "; 0)", the end that was tested above.
            const auto value = fractionValue(text.substr(0, text.size() - 4));
            return value && *value == x && !tooLongToWrite(x) ? "" : "not the x crossing";
        }
    }
    return "an unknown form";
}

// Whether each form of the exact line is too long to write, for the remarks that say so.
struct Lengths {
    // A form that the line does not have has no entry, which is not the same as an entry that says
    // false: false means that the form is short enough and must be shown.
    std::map<string, bool> tooLong;  // by the name the remark gives it, for the forms the line has
};

Lengths lengthsOf(const Truth& t) {
    Lengths l;
    const bool vertical = t.exactKind == LineKind::Vertical;
    std::vector<mpq_class> numbers;
    if (t.exactKind == LineKind::General) numbers = {t.m, t.q};
    if (t.exactKind == LineKind::Horizontal) numbers = {t.q};
    if (vertical) numbers = {t.a};
    // decimals stays true while each number so far has a decimal that ends; it is of use together
    // with anyFraction, because for whole numbers alone the decimal form would repeat the explicit
    // one.
    bool explicitLong = false, anyFraction = false, decimals = true, decimalsLong = false;
    for (const mpq_class& n : numbers) {
        explicitLong = explicitLong || tooLongToWrite(n);
        anyFraction = anyFraction || n.get_den() != 1;
        mpz_class d = n.get_den();
        int twos = 0, fives = 0;
        while (d % 2 == 0) d /= 2, ++twos;
        while (d % 5 == 0) d /= 5, ++fives;
        // A reduced fraction has a decimal that ends exactly when its denominator has no prime
        // factor but 2 and 5, so taking these out must leave 1. For 3/40 that removes three twos
        // and one five; for 1/3 the 3 remains.
        decimals = decimals && d == 1;
        if (d == 1) {
            // Its decimal writes the whole part's digits and max(twos, fives) places.
            mpz_class whole = abs(n.get_num()) / n.get_den();
            // The number of places is the larger of the two counts: 3/40 needs max(3, 1) = 3, as
            // 0.075 shows. Together with the 0 before the point that makes 4 digits, well under
            // 15.
            const int places = std::max(twos, fives);
            decimalsLong = decimalsLong || (whole == 0 ? 1 : digitsOf(whole)) + places > 15;
        }
    }
    l.tooLong[vertical ? "l'equazione" : "la forma esplicita"] = explicitLong;
    // The decimal form exists when at least one number is a fraction and all of them end as
    // decimals. Otherwise no entry is made, and a remark that names this form is found false.
    if (anyFraction && decimals) l.tooLong["la forma esplicita con i decimali"] = decimalsLong;
    // The implicit form: (dy) x - (dx) y + (x2 y1 - x1 y2) = 0, whole and reduced.
    const mpq_class &x1 = *t.typed[0], &y1 = *t.typed[1], &x2 = *t.typed[2], &y2 = *t.typed[3];
    // For (1, 2) and (3, 7) this gives 5, -2 and 3 · 2 - 1 · 7 = -1, that is 5x - 2y - 1 = 0,
    // which both points satisfy.
    const mpq_class a = y2 - y1, b = x1 - x2, c = x2 * y1 - x1 * y2;
    mpz_class lcm = 1, g;
    for (const mpq_class* v : {&a, &b, &c}) mpz_lcm(lcm.get_mpz_t(), lcm.get_mpz_t(), v->get_den().get_mpz_t());
    // Multiplying by the least common multiple of the denominators makes the three coefficients
    // whole, and the greatest common divisor then reduces them. For (0, 0.5) and (1, 1) they are
    // 1/2, -1 and 1/2, and become 1, -2 and 1. The points differ, so a or b is not 0 and neither
    // is the divisor.
    const mpz_class wa = mpz_class(a * lcm), wb = mpz_class(b * lcm), wc = mpz_class(c * lcm);
    mpz_gcd(g.get_mpz_t(), wa.get_mpz_t(), wb.get_mpz_t());
    mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), wc.get_mpz_t());
    l.tooLong["la forma implicita"] = digitsOf(wa / g) > 15 || digitsOf(wb / g) > 15 || digitsOf(wc / g) > 15;
    if (t.exactKind == LineKind::General) l.tooLong["il coefficiente angolare"] = tooLongToWrite(t.m);
    if (!vertical) l.tooLong["l'ordinata all'origine"] = tooLongToWrite(t.q);
    // The slope of a horizontal line is 0, and a vertical line has a fixed sentence in place of a
    // number. Both are short and must be shown, so both kinds get an entry with false.
    if (t.exactKind == LineKind::Horizontal) l.tooLong["il coefficiente angolare"] = false;
    if (vertical) l.tooLong["il coefficiente angolare"] = false;
    if (!vertical) l.tooLong["l'intersezione con l'asse y"] = tooLongToWrite(t.q);
    if (vertical) l.tooLong["l'intersezione con l'asse x"] = tooLongToWrite(t.a);
    // A horizontal line gets no entry for the x crossing, and a vertical one none for the
    // intercept or the y crossing, just as checkForm accepts no such forms for them.
    if (t.exactKind == LineKind::General) l.tooLong["l'intersezione con l'asse x"] = tooLongToWrite(-t.q / t.m);
    return l;
}

// "m = 4/3" or "il valore esatto di m": the exact number, named.
Verdict checkNamed(string_view& s, string_view name, const mpq_class& value) {
    string_view number;
    if (eat(s, "il valore esatto di ")) {
        if (!eat(s, name)) return "names another number";
        // The words without the number are allowed when the number is too long; for a short one
        // the explanation has to write it.
        return tooLongToWrite(value) ? "" : "a short number not written";
    }
    if (!eat(s, name) || !eat(s, " = ")) return "wording of the number";
    // The number ends at a space or a comma, and s is left there, so that the caller can go on
    // with the claim that follows the number.
    const std::size_t end = s.find_first_of(" ,");
    number = s.substr(0, end);
    s.remove_prefix(end == string_view::npos ? s.size() : end);
    const auto v = fractionValue(number);
    return v && *v == value ? "" : string(number) + " is not the exact " + string(name);
}

// " invece di 4/3" or " invece del suo valore esatto": the exact number, written when short.
Verdict checkInsteadOf(string_view s, const mpq_class& exact) {
    if (s == " invece del suo valore esatto") return tooLongToWrite(exact) ? "" : "a short number not written";
    if (!eat(s, " invece di ")) return "wording";
    const auto v = fractionValue(s);
    return v && *v == exact ? "" : "not the exact number";
}

// One detail of why the answer differs, each claim worked out again.
Verdict checkDetail(const Truth& t, string_view s) {
    // The typed coordinates can be read without a test here: checkRemark reaches the details only
    // when the lengths are known, and that requires an exact line, for which all four were worked
    // out.
    const float x1 = t.answer.x1.value, y1 = t.answer.y1.value, x2 = t.answer.x2.value, y2 = t.answer.y2.value;
    const LineEquation& line = t.answer.line;
    if (s ==
        "i due punti, che come numeri esatti sono diversi, arrotondati a float diventano uguali, e il programma "
        "sceglie la retta orizzontale") {
        seen["why: the points became one float"]++;
        // The explanation of one float point needs all of this at once: different points as typed,
        // equal floats, and the horizontal line the program picks for a single point.
        return !t.samePointTyped && x1 == x2 && y1 == y2 && line.kind == LineKind::Horizontal ? "" : "not so";
    }
    if (s == "x\u2081 e x\u2082, che come numeri esatti sono diversi, arrotondati a float diventano uguali") {
        seen["why: the x became one float"]++;
        return *t.typed[0] != *t.typed[2] && x1 == x2 ? "" : "not so";
    }
    if (s == "y\u2081 e y\u2082, che come numeri esatti sono diversi, arrotondati a float diventano uguali") {
        seen["why: the y became one float"]++;
        return *t.typed[1] != *t.typed[3] && y1 == y2 ? "" : "not so";
    }
    if (eat(s, "il programma scrive q = ")) {
        seen["why: q"]++;
        string_view shown;
        const std::size_t at = s.find(" invece ");
        if (at == string_view::npos) return "wording";
        shown = s.substr(0, at);
        s.remove_prefix(at);
        if (shown != printed(line.intercept)) return "not the program's q";
        if (t.exactKind != LineKind::General) return "no q to compare";
        const auto six = sixDigits(t.q);
        // An intercept that prints the same as the exact one is not visible in the answer, so it
        // cannot be a reason why the answer differs.
        if (six && *six == shown) return "q prints alike";
        return checkInsteadOf(s, t.q);
    }
    // "m risulta circa 1.33333337 invece di 4/3", for m, x or y: the program's number against
    // the exact one.
    const char* name = t.exactKind == LineKind::Vertical ? "x" : t.exactKind == LineKind::Horizontal ? "y" : "m";
    // The number that can differ depends on the exact line: its abscissa when vertical, its
    // ordinate when horizontal, its slope otherwise.
    const mpq_class& exact = t.exactKind == LineKind::Vertical ? t.a : t.exactKind == LineKind::Horizontal ? t.q : t.m;
    if (eat(s, name) && eat(s, " risulta ")) {
        seen["why: a number and its float"]++;
        const float program = t.exactKind == LineKind::Vertical     ? line.abscissa
                              : t.exactKind == LineKind::Horizontal ? line.intercept
                                                                    : line.slope;
        if (t.exactKind == LineKind::General && line.kind != LineKind::General) return "the program's m is not m";
        const std::size_t at = s.find(" invece ");
        if (at == string_view::npos) return "wording";
        if (Verdict v = checkFloatText(s.substr(0, at), program); !v.empty()) return v;
        // A float that equals the exact number cannot explain a difference, even if the digits
        // quoted for it are right.
        if (exactOf(program) == exact) return "it is exact";
        return checkInsteadOf(s.substr(at), exact);
    }
    // Why m is out of a float's range.
    if (t.exactKind != LineKind::General) return "an unknown detail";
    if (Verdict named = checkNamed(s, "m", exact); !named.empty()) return named;
    // The program's line shows which way the slope left the range: a horizontal line means that it
    // became 0, otherwise it grew too large. The same flag chooses the test and the words below.
    const bool small = line.kind == LineKind::Horizontal;
    const float ownRounding = nearestFloat(t.m);
    // The exact quotient of the coordinates as floats.
    const mpq_class floatQuotient = (exactOf(y2) - exactOf(y1)) / (exactOf(x2) - exactOf(x1));
    // Two questions separate the causes: is the exact m itself outside the range, and is the
    // quotient of the rounded coordinates? If dy is 6e-7 and dx is 2e-45, m is 3e38 and fits, but
    // 2e-45 is read as about 1.4e-45, and the quotient becomes about 4.3e38, beyond the largest
    // float.
    const float quotientRounding = nearestFloat(floatQuotient);
    const auto outOfRange = [small](float f) { return small ? f == 0.0f : std::isinf(f); };
    const string beyond = small ? "troppo vicino a 0" : "troppo grande, in valore assoluto,";
    if (s == " è " + beyond + (small ? " per un float, e il programma lo arrotonda a 0" : " per un float")) {
        seen["why: m beyond a float"]++;
        return outOfRange(ownRounding) ? "" : "m is within a float";
    }
    const string within =
        small ? ", arrotondato a float, non sarebbe 0" : ", arrotondato a float, non supererebbe il più grande float";
    if (!eat(s, within)) return "an unknown detail";
    if (outOfRange(ownRounding)) return "m is beyond a float";
    if (s ==
        ", ma il programma calcola (y\u2082 \u2212 y\u2081) / (x\u2082 \u2212 x\u2081) con le coordinate già "
        "arrotondate a float, e questo quoziente è " +
            beyond + " per un float") {
        seen["why: m from rounded coordinates"]++;
        return outOfRange(quotientRounding) ? "" : "the floats' quotient is within a float";
    }
    if (s == ", ma il programma arrotonda anche i risultati intermedi del calcolo, e il quoziente che ne viene è " +
                 beyond + " per un float") {
        seen["why: m from the intermediate roundings"]++;
        // This cause is what remains: neither the exact slope nor the exact quotient of the floats
        // is out of range, so the loss must come from the roundings inside the computation.
        return !outOfRange(quotientRounding) ? "" : "the floats' quotient is beyond a float";
    }
    return "an unknown detail";
}

// A null lengths says that the exact line is not known or that its numbers are too large to judge,
// so the remarks that can occur then are tested before it. compared is set when a sentence
// compares the two answers, which lets the caller notice that none did.
Verdict checkRemark(const Truth& t, string_view s, const Lengths* lengths, bool& compared) {
    if (eat(s,
            "Qui la retta esatta non viene mostrata: una coordinata era, in valore assoluto, maggiore del più grande "
            "float, e il programma non ha usato il numero scritto ma il float più grande in valore assoluto con lo "
            "stesso segno (che scrive come ")) {
        seen["remark: beyond the floats"]++;
        for (const Reading* r : t.readings) {
            if (has(*r, kBeyondFloatRange)) return s == printed(r->value) + ")." ? "" : "not the float used";
        }
        return "no coordinate was beyond";
    }
    // Two remarks share this text and differ in their opening: one speaks of the points as the
    // program read them, the other of the points as they were typed, which asks for more below.
    const string oneLine =
        ": per un solo punto passano infinite rette, e il problema è indeterminato. Il programma scrive " +
        t.programEquation + " in base a una sua regola: quando i due punti coincidono, sceglie la retta orizzontale.";
    if (eat(s, "Così come li ha letti il programma, i due punti coincidono")) {
        seen["remark: one point read"]++;
        if (s != oneLine) return "wording";
        return t.samePointTyped ? "" : "the points read differ";
    }
    if (eat(s, "I due punti che hai scritto coincidono")) {
        seen["remark: one point typed"]++;
        if (s != oneLine) return "wording";
        // As typed: every coordinate read whole from a number typed, its every digit kept.
        for (const Reading* r : t.readings) {
            // A reading marked with one of these facts differs from what was typed for a reason
            // other than rounding to a float. Rounding is left out of the list, because the points
            // are compared as exact decimals.
            if ((r->facts & (kNotReached | kInputEnded | kStoppedAtCharacter | kBareExponent | kDigitsDropped)) != 0)
                return "the points typed are not those read";
        }
        return t.samePointTyped && t.answer.line.kind == LineKind::Horizontal ? "" : "the points typed differ";
    }
    if (eat(s, "Qui la retta esatta è quella che passa per i punti così come li ha letti il programma")) {
        seen["remark: the points as read"]++;
        bool unread = false, bare = false;
        for (const Reading* r : t.readings) {
            unread = unread || has(*r, kNotReached) || has(*r, kInputEnded) || has(*r, kStoppedAtCharacter);
            bare = bare || has(*r, kBareExponent);
        }
        // Each part true, and none left out: digits dropped, coordinates not read; and no such
        // sentence at all when the points are those typed.
        const string dropped = ", cioè con i numeri ridotti alle prime 17 cifre significative";
        const string zeros = t.digitsDropped ? " e con 0 al posto delle coordinate che non ha letto"
                                             : ", con 0 al posto delle coordinate che non ha letto";
        // The clauses are joined in a fixed order, and the second starts with "e" or with a comma
        // depending on whether the first is there. A bare exponent adds no clause of its own: if
        // it is the sole reason, the sentence ends right after its opening.
        const string expected = (t.digitsDropped ? dropped : "") + (unread ? zeros : "") + ".";
        if (!(t.digitsDropped || unread || bare)) return "the points are those typed";
        return s == expected ? "" : "says not what happened";
    }
    if (eat(s, "Qui la retta esatta non viene scritta: ")) {
        seen["remark: out of room"]++;
        if (s == "il calcolo esatto richiederebbe numeri con più di 385 cifre.") {
            // Some exact number of the computation has that many digits.
            const mpq_class product = t.m * *t.typed[0];  // m x₁, in q = y₁ − m x₁
            for (const mpq_class& v : {t.dx, t.dy, t.m, t.q, product}) {
                if (digitsOf(v.get_num()) > 385 || digitsOf(v.get_den()) > 385) return "";
            }
            return "no number needs so many digits";
        }
        for (int i = 0; i < 4; ++i) {
            if (s == string(kCoordinateNames[i]) + ", scritto come frazione, avrebbe più di 385 cifre.") {
                const auto& v = t.typed[i];
                // Either part of the fraction may be the long one: 1e400 has a numerator of 401
                // digits, 1e-400 a denominator of 401.
                return v && (digitsOf(v->get_num()) > 385 || digitsOf(v->get_den()) > 385) ? "" : "it is shorter";
            }
        }
        return "wording";
    }
    // The remarks below rest on the forms' lengths or on a comparison with the exact line. Without
    // lengths none of them can be true, so each is refused here.
    if (lengths == nullptr) {
        if (s.substr(0, 13) == "La risposta d" || s.substr(0, 4) == "Qui ")
            return "a remark on an exact line not worked out";
        return "an unknown remark";
    }
    if (s == "Qui la retta esatta non viene mostrata: i suoi numeri avrebbero più di 15 cifre.") {
        seen["remark: all too long"]++;
        for (const auto& [name, tooLong] : lengths->tooLong) {
            if (!tooLong) return name + " is short";
        }
        return "";
    }
    if (eat(s, "Qui manca ") || eat(s, "Qui mancano ")) {
        seen["remark: some too long"]++;
        string_view list;
        if (!upTo(s, ": ", list)) return "wording";
        std::map<string, bool> named;
        // "a, b e c": names with no " e " of their own.
        while (!list.empty()) {
            // The nearer separator ends the name. npos is the largest size, so the minimum is also
            // right when one of the two is missing, and when both are, the rest of the list is the
            // last name. The comma with its space takes two bytes, " e " takes three.
            const std::size_t end = std::min(list.find(", "), list.find(" e "));
            named[string(list.substr(0, end))] = true;
            list.remove_prefix(end == string_view::npos ? list.size() : end + (list[end] == ',' ? 2 : 3));
        }
        if (s != (named.size() == 1 ? "richiederebbe numeri con più di 15 cifre."
                                    : "richiederebbero numeri con più di 15 cifre."))
            return "wording";
        for (const auto& [name, tooLong] : lengths->tooLong) {
            // The test goes both ways: a form too long must be named, and a named one must be too
            // long. Names that are not in the table escape this loop, and the comparison of the
            // sizes below catches them.
            if (tooLong != (named.count(name) > 0)) return name + (tooLong ? " is too long, not said" : " is short");
        }
        return named.size() <= lengths->tooLong.size() ? "" : "names a form the line has not";
    }
    if (s == "La risposta del programma coincide con quella esatta arrotondata alle cifre che il programma scrive.") {
        seen["remark: the answers agree"]++;
        compared = true;
        // The texts are compared and not the numbers, because the sentence speaks of the digits
        // the program writes: 1.66667 agrees with 5/3 although the float is not 5/3.
        return t.exactEquation && *t.exactEquation == t.programEquation ? "" : "they differ";
    }
    if (eat(s,
            "La risposta del programma è diversa da quella esatta perché il programma calcola con i float: ogni "
            "numero ha al massimo 24 cifre binarie significative (circa 7 cifre decimali) e ogni risultato viene "
            "arrotondato. In questo caso, ")) {
        seen["remark: the answers differ"]++;
        compared = true;
        if (t.exactEquation && *t.exactEquation == t.programEquation) return "they agree";
        if (s.empty() || s.back() != '.') return "wording";
        s.remove_suffix(1);
        // The details stand in one sentence, separated by "; ", with the final stop already
        // removed. Each must hold by itself, and the first false one is returned.
        while (!s.empty()) {
            const std::size_t end = s.find("; ");
            if (Verdict v = checkDetail(t, s.substr(0, end)); !v.empty()) return v;
            s.remove_prefix(end == string_view::npos ? s.size() : end + 2);
        }
        return "";
    }
    return "an unknown remark";
}

// All that one input's explanation says, each sentence checked; returns what was false.
std::vector<string> falseClaims(const string& input) {
    MemoryConsole console(input);
    const Answer answer = runDialogue(*console);
    // Static: the explanation is large, and made once an input.
    static Explanation e;
    // The same object serves for each input, so the code below reads the explanation only up to
    // its counts, noteCount, stepCount, formCount and remarkCount.
    explain(answer, e);
    const Truth t = truthOf(input, answer);
    std::vector<string> found;
    const auto report = [&found](const string& what, string_view sentence, const Verdict& verdict,
                                 std::size_t capacity = sizeof(Sentence::text)) {
        // A sentence that fills its buffer may have been cut short.
        const Verdict whole = sentence.size() >= capacity ? "cut at its buffer's end" : verdict;
        if (!whole.empty()) found.push_back(what + ": " + whole + "\n    «" + string(sentence) + "»");
    };
    for (int i = 0; i < 4; ++i) {
        const CoordinateExplained& c = e.coordinates[i];
        // The summary has a buffer of its own size, so its capacity is passed here; the other
        // reports use the size of a Sentence.
        report(string("reading of ") + kCoordinateNames[i], c.summary.view(), checkReading(t, i, c.summary.view()),
               sizeof(c.summary.text));
        for (std::size_t k = 0; k < c.noteCount; ++k) {
            report(string("note on ") + kCoordinateNames[i], c.notes[k].sentence.view(),
                   checkNote(t, i, c.notes[k].kind, c.notes[k].sentence.view()));
        }
    }
    for (std::size_t k = 0; k < e.stepCount; ++k) report("step", e.steps[k].view(), checkStep(t, e.steps[k].view()));
    for (std::size_t k = 0; k < e.formCount; ++k) {
        report("form", e.forms[k].text.view(),
               checkForm(t, e.forms[k].form, e.forms[k].label.view(), e.forms[k].text.view()));
    }
    // The exact line's numbers, those it needs, within what the arithmetic holds: the forms'
    // lengths can be judged.
    // (Within the 1280 bits the exact arithmetic gives its values; a number of more bits has
    // more than 385 digits, which the remark that says so is checked for.)
    const auto fits = [](const mpq_class& v) {
        return mpz_sizeinbase(v.get_num_mpz_t(), 2) <= 1280 && mpz_sizeinbase(v.get_den_mpz_t(), 2) <= 1280;
    };
    // Which numbers must fit depends on the kind of line: a horizontal or vertical one needs its
    // single number, a general one also the differences, the product and the coordinates. If they
    // do not fit, checkRemark gets a null pointer and the two completeness checks at the end are
    // skipped.
    bool lengthsKnown = t.exactKnown;
    if (lengthsKnown && t.exactKind == LineKind::Horizontal) lengthsKnown = fits(t.q);
    if (lengthsKnown && t.exactKind == LineKind::Vertical) lengthsKnown = fits(t.a);
    if (lengthsKnown && t.exactKind == LineKind::General) {
        // q = y₁ − m x₁ works out m x₁ too.
        const mpq_class product = t.m * *t.typed[0];
        for (const mpq_class& v : {t.dx, t.dy, t.m, t.q, product, *t.typed[0], *t.typed[1], *t.typed[2], *t.typed[3]}) {
            lengthsKnown = lengthsKnown && fits(v);
        }
    }
    const Lengths lengths = lengthsKnown ? lengthsOf(t) : Lengths{};
    bool compared = false;
    for (std::size_t k = 0; k < e.remarkCount; ++k) {
        report("remark", e.remarks[k].view(),
               checkRemark(t, e.remarks[k].view(), lengthsKnown ? &lengths : nullptr, compared));
    }
    // Whatever can be compared is compared, and every form that fits is shown.
    if (lengthsKnown && t.exactEquation && !compared) found.push_back("no word on how the answers compare");
    if (lengthsKnown) {
        std::size_t shortForms = 0;
        for (const auto& [name, tooLong] : lengths.tooLong) shortForms += tooLong ? 0 : 1;
        // checkForm has judged the forms that are shown, and equal counts then mean that none of
        // the short ones was left out. Forms missing on purpose are the long ones, which the table
        // marks as such.
        if (e.formCount != shortForms) found.push_back("not every short form is shown");
    }
    return found;
}

// ---- Inputs of every kind.

struct Generator {
    SplitMix64 random;
    // The result runs from 0 to n - 1, so n must not be 0. Each call takes one number from the
    // sequence, and an added or removed call therefore changes the inputs generated after it.
    std::uint64_t below(std::uint64_t n) { return random.next() % n; }
    // The argument is in tenths: chance(3) holds when the draw is 0, 1 or 2 of ten.
    bool chance(int inTen) { return below(10) < static_cast<std::uint64_t>(inTen); }

    string digits(int count) {
        string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>('0' + below(10));
        // A leading zero is replaced when more digits follow, so a count of 18 gives 18
        // significant digits. A single digit may be 0.
        if (!s.empty() && s[0] == '0' && count > 1) s[0] = static_cast<char>('1' + below(9));
        return s;
    }
    // A plain decimal, mostly short, sometimes long, sometimes with an exponent.
    string number() {
        string s = chance(3) ? "-" : "";
        switch (below(6)) {
            case 0:
                return s + std::to_string(below(21));
            case 1:
                return s + digits(1 + static_cast<int>(below(3))) + "." + digits(1 + static_cast<int>(below(3)));
            case 2:
                // The exponent runs from -50 to 40, which crosses both ends of the float range.
                // The cast to int comes before the subtraction, since an unsigned result would
                // wrap round below 0.
                return s + digits(1 + static_cast<int>(below(17))) + "e" +
                       std::to_string(static_cast<int>(below(91)) - 50);
            case 3:
                return s + "0." + digits(1 + static_cast<int>(below(20)));
            case 4:
                return s + digits(1 + static_cast<int>(below(25)));
            default:
                // A whole number below 2^24 times a power of two is exactly a float, so this case
                // brings in numbers that the program can hold without rounding.
                return s +
                       printed(std::ldexp(static_cast<double>(below(1 << 24)), static_cast<int>(below(60)) - 30), 17);
        }
    }
    // The midpoint between a float and the next, to 17 digits: a double holds the midpoint,
    // and the decimal rounds to it; then the float rounding's tie goes to the even float,
    // which for about half of them is not the nearer one.
    string nearAMidpoint() {
        const float f = std::ldexp(static_cast<float>((1 << 23) + below(1 << 23)), static_cast<int>(below(60)) - 30);
        // The midpoint needs 25 bits, so the sum and its half are exact in a double. For the float
        // 8388608 the next is 8388609, and the midpoint 8388608.5 is written as
        // 8.3886085000000000e+06.
        const double midpoint = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, INFINITY))) / 2;
        char text[64];
        std::snprintf(text, sizeof text, "%.16e", chance(5) ? -midpoint : midpoint);
        return text;
    }
    // Something that is not a plain number.
    string slip() {
        // The cases are aimed at the notes of checkNote and at the advice on commas, so a new kind
        // of note needs a case here to be met at all. Some results are still plain numbers: a sign
        // or a point before a digit can be read.
        switch (below(14)) {
            case 0:
                return digits(1) + "," + digits(1 + static_cast<int>(below(40)));
            case 1:
                return digits(1 + static_cast<int>(below(3))) + "." + digits(3) + (chance(5) ? "." + digits(3) : "") +
                       "," + digits(1 + static_cast<int>(below(3)));
            case 2:
                return digits(1) + "e" + digits(1) + "," + digits(1);
            case 3:
                return digits(1) + "." + digits(2) + "," + digits(1);
            case 4:
                return digits(1) + "/" + digits(1);
            case 5:
                return "\u2212" + digits(1);
            case 6:
                return chance(5) ? "1e" : "2E-";
            case 7:
                // The exponents start at 39 because the largest float is about 3.4e38: with a
                // digit other than 0 the number is beyond the range. The digit may also be 0, and
                // then the number is 0 despite its exponent.
                return (chance(5) ? "-" : "") + digits(1) + "e" + std::to_string(39 + below(400));
            case 8:
                // The smallest normal float is about 1.18e-38, so this range gives some normal
                // numbers, some subnormal ones and many that become 0.
                return (chance(5) ? "-" : "") + digits(1 + static_cast<int>(below(3))) + "e-" +
                       std::to_string(38 + below(400));
            case 9:
                return "0e" + std::to_string(below(1000));
            case 10:
                return digits(18 + static_cast<int>(below(10)));
            case 11:
                // The string has seven characters, the last of them the tab, and the index must
                // stay below 7: the eighth byte is the string's final zero.
                return string(1, "x(;+-.\t"[below(7)]) + digits(1);
            case 12:
                return chance(5) ? "- 3" : "+.x";
            default:
                return nearAMidpoint();
        }
    }
    // Two in ten are slips, two tenths of the rest are midpoints, and the remaining 64 in a
    // hundred are plain numbers. If slips were more common, most inputs would stop before the
    // fourth coordinate and few would reach an exact line.
    string coordinate() { return chance(2) ? slip() : chance(2) ? nearAMidpoint() : number(); }

    // Four coordinates on one or two lines, and sometimes something after the fourth.
    string input() {
        string x1 = coordinate(), y1 = coordinate(), x2, y2;
        // The numbers 4 to 7 have no case of their own and fall to the default, so four inputs in
        // thirteen take four independent coordinates. The special cases replace coordinates that
        // independent draws would rarely bring together.
        switch (below(13)) {
            case 8:  // a slope beyond a float's range, or nearly: a subnormal over a number, or the other way
                x1 = "0";
                y1 = chance(5) ? "0" : digits(1) + "e-" + std::to_string(46 + below(4));
                x2 = digits(1) + "." + digits(1 + static_cast<int>(below(3))) +
                     (chance(5) ? "" : "e-" + std::to_string(40 + below(8)));
                y2 = digits(1) + "e-" + std::to_string(chance(5) ? 44 + below(3) : 5 + below(4));
                if (chance(5)) std::swap(x2, y2);
                break;
            case 9:  // two numbers that differ only past the sixth digit
                // The second x keeps all but the last two digits of the first, and y₂ may change
                // just the last digit of y₁. Pairs like these can print alike with six digits,
                // which is what the sentences in checkAlike need.
                x1 = "0.0" + digits(7);
                y1 = "-" + digits(3) + "." + digits(5);
                x2 = x1.substr(0, x1.size() - 2) + digits(2);
                y2 = chance(5) ? y1.substr(0, y1.size() - 1) + digits(1) : coordinate();
                break;
            case 10:  // a long number before a decimal comma
                // x₂ and y₂ stay empty here: the reading stops at the comma while it looks for the
                // second number, so they would not be reached.
                x1 = digits(20 + static_cast<int>(below(30))) + "," + digits(1);
                break;
            case 11:  // a subnormal that reading rounds far enough to put m out of a float's range
                x1 = "0";
                y1 = "0";
                // With 2.5 for x₂ and 2e-45 for y₂ the exact slope is 8e-46, which rounds to the
                // smallest float. But 2e-45 is read as about 1.4e-45, and that over 2.5 is about
                // 5.6e-46, less than half the smallest float, so the program gets 0.
                x2 = chance(5) ? "2." + digits(2) : digits(1) + "e-45";
                y2 = chance(5) ? digits(1) + "e-45" : digits(1) + "e-" + std::to_string(6 + below(2));
                break;
            case 12:  // the input ends before the fourth number
                // This case returns at once, with one to three coordinates and no line end, so
                // that nothing is added after the point where the input stops.
                return x1 + (chance(5) ? " " + y1 : "") + (chance(5) ? "\n" + coordinate() : "");
            case 0:  // the same point, perhaps written otherwise
                x2 = chance(5) ? x1 : x1 + "0";
                y2 = y1;
                // An added 0 leaves "1.5" as it was in value, but would turn 15 into 150, so for a
                // whole number x₁ is taken unchanged.
                if (x2.find('.') == string::npos && x2.find_first_of("eE,") == string::npos && x2 != x1) x2 = x1;
                break;
            case 1:  // the same x, or the same y
                x2 = x1;
                y2 = coordinate();
                break;
            case 2:
                x2 = coordinate();
                y2 = y1;
                break;
            case 3:  // points that differ by less than a float tells apart
                // For x₁ = 5 this gives 5.00000001, and near 5 the floats are about 4.8e-7 apart,
                // so both become the same float while the typed numbers differ. Longer or already
                // fractional texts get an independent coordinate.
                x2 = x1.find_first_of(".eE,/") == string::npos && x1.size() < 9 ? x1 + ".00000001" : coordinate();
                y2 = chance(5) ? y1 : coordinate();
                break;
            default:
                x2 = coordinate();
                y2 = coordinate();
                break;
        }
        string text = x1 + (chance(5) ? " " : "\n") + y1 + "\n" + x2 + " " + y2;
        // Two inputs in ten have something on the line after the fourth number, a comma with
        // digits or another coordinate, for the note on text left unread. The long runs of digits
        // also make that note shorten its quote.
        if (chance(2)) text += chance(5) ? "," + digits(1 + static_cast<int>(below(60))) : " " + coordinate();
        // One input in ten has no final line end, so that the last number is also read right up to
        // the end of the input.
        return text + (chance(9) ? "\n" : "");
    }
};

TEST(ExplanationClaims, HoldForGeneratedInputsOfEveryKind) {
    seen.clear();
    // The fixed seed makes each run check the same inputs, so a failure can be repeated.
    Generator generate{SplitMix64{2026}};
    int inputs = 0, sentences = 0;
    // The loop ends after the first input with a false claim, whose claims are all reported, so
    // one mistake in a common sentence does not flood the output with thousands of failures.
    for (; inputs < 40000 && !HasFailure(); ++inputs) {
        const string input = generate.input();
        const std::vector<string> found = falseClaims(input);
        for (const string& f : found) ADD_FAILURE() << "input «" << input << "»: " << f;
    }
    for (const auto& [kind, count] : seen) sentences += count;
    std::printf("%d inputs, %d sentences checked:\n", inputs, sentences);
    // The counts show how often each form of sentence came up. A kind with a very low count, or
    // one that is missing, means that the generator hardly tests it, whatever the result of the
    // test.
    for (const auto& [kind, count] : seen) std::printf("  %6d  %s\n", count, kind.c_str());
    // Every kind of sentence was met.
    EXPECT_GE(seen.size(), 50u);
}

}  // namespace
