#include "page/math_text.h"

#include <cstddef>

namespace {

using page::MathToken;

// What was written last, which decides the blank before the next token and whether a minus
// is a sign or a subtraction.
enum class Last { Nothing, Operator, Open, Atom, Fraction, Close };

bool isAtom(const MathItem& item) { return item.kind == MathToken::Number || item.kind == MathToken::Variable; }

// Where the numerator or the denominator that starts at `i` ends: at its fraction's bar or
// end mark, nested fractions skipped; at `end` in a formula that was cut.
std::size_t partEnd(const MathFormula& f, std::size_t i, std::size_t end) {
    int depth = 0;
    for (; i < end; ++i) {
        const MathToken kind = f.tokens[i].kind;
        if (kind == MathToken::FractionBegin) {
            ++depth;
        } else if (kind == MathToken::FractionBar || kind == MathToken::FractionEnd) {
            if (depth == 0) {
                return i;
            }
            if (kind == MathToken::FractionEnd) {
                --depth;
            }
        }
    }
    return end;
}

// A numerator of one number or name, signed or not, needs no brackets: −4/6 is (−4)/6
// either way. A denominator needs them for anything more than one number or name.
bool bareNumerator(const MathFormula& f, std::size_t begin, std::size_t end) {
    if (end > begin && f.tokens[begin].kind == MathToken::Operator && f.tokens[begin].view() == kMathMinus) {
        ++begin;
    }
    return end == begin + 1 && isAtom(f.tokens[begin]);
}

bool bareDenominator(const MathFormula& f, std::size_t begin, std::size_t end) {
    return end == begin + 1 && isAtom(f.tokens[begin]);
}

void appendSubscript(MathText& text, std::uint8_t digit) {
    const char subscript[] = {'\xe2', '\x82', static_cast<char>(0x80 + digit)};
    text.append(std::string_view(subscript, sizeof subscript));
}

// A blank between two tokens that are not operators: after a fraction and before one
// ("4/3 x", "4/3 (x − 1)"), but not between a number and a name ("4x") or a name and a
// bracket ("m(x − x₁)").
void separate(MathText& text, Last last, Last next) {
    if (last == Last::Nothing || last == Last::Operator || last == Last::Open) {
        return;
    }
    if (last == Last::Fraction || next == Last::Fraction) {
        text.append(" ");
    }
}

void writeRange(const MathFormula& f, std::size_t begin, std::size_t end, MathText& text);

void writePart(const MathFormula& f, std::size_t begin, std::size_t end, bool bare, MathText& text) {
    if (!bare) {
        text.append("(");
    }
    writeRange(f, begin, end, text);
    if (!bare) {
        text.append(")");
    }
}

void writeRange(const MathFormula& f, std::size_t begin, std::size_t end, MathText& text) {
    Last last = Last::Nothing;
    for (std::size_t i = begin; i < end; ++i) {
        const MathItem& item = f.tokens[i];
        switch (item.kind) {
            case MathToken::Number:
            case MathToken::Variable:
                separate(text, last, Last::Atom);
                text.append(item.view());
                if (item.subscript != 0) {
                    appendSubscript(text, item.subscript);
                }
                last = Last::Atom;
                break;
            case MathToken::Operator: {
                // A semicolon parts a point's coordinates, as a comma would: "(0; 1)".
                const bool sign = last == Last::Nothing || last == Last::Operator || last == Last::Open;
                text.append(sign || item.view() == ";" ? "" : " ");
                text.append(item.view());
                text.append(sign ? "" : " ");
                last = Last::Operator;
                break;
            }
            case MathToken::OpenParenthesis:
                separate(text, last, Last::Open);
                text.append("(");
                last = Last::Open;
                break;
            case MathToken::CloseParenthesis:
                text.append(")");
                last = Last::Close;
                break;
            case MathToken::FractionBegin: {
                separate(text, last, Last::Fraction);
                const std::size_t bar = partEnd(f, i + 1, end);
                const std::size_t close = bar < end ? partEnd(f, bar + 1, end) : end;
                writePart(f, i + 1, bar, bareNumerator(f, i + 1, bar), text);
                text.append("/");
                if (bar < end) {
                    writePart(f, bar + 1, close, bareDenominator(f, bar + 1, close), text);
                }
                i = close;
                last = Last::Fraction;
                break;
            }
            case MathToken::FractionBar:
            case MathToken::FractionEnd:
            case MathToken::RowBreak:
                break;
        }
    }
}

}  // namespace

void writePlainText(const MathFormula& formula, MathText& text) { writeRange(formula, 0, formula.count, text); }
