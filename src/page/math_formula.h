// A formula of the exact steps as a structure rather than markup: a flat run of tokens
// (page::MathToken) that the page typesets with stacked fractions, true minus signs and
// real subscripts, and that math_text.h writes as plain text. Fixed capacity, filled in
// place: a token that does not fit is left out and the formula marked as cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "page/page_contract.h"

// A number of up to 15 digits and its decimal point; a name or an operator is shorter.
inline constexpr std::size_t kMathTextCapacity = 16;
// The longest working, the intercept's with negative fractions throughout
// (q = y₁ − mx₁ = −a/b − (−c/d) · (−e/f) = −a/b − (−g/h) = −a/b + g/h = (−i + j)/k = −l/n),
// takes 76 tokens and its row breaks.
inline constexpr std::size_t kMostMathTokens = 96;

struct MathItem {
    page::MathToken kind = page::MathToken::Number;
    char text[kMathTextCapacity] = {};  // a number's digits, a name, or an operator's symbol
    std::uint8_t length = 0;
    std::uint8_t subscript = 0;  // a variable's index (1 for x₁), or 0 for none

    std::string_view view() const { return {text, length}; }
};

struct MathFormula {
    MathItem tokens[kMostMathTokens];
    std::size_t count = 0;
    bool cut = false;  // a token, or the text of one, did not fit
};

// The operators' symbols, as the page shows them.
inline constexpr std::string_view kMathEquals = "=";
inline constexpr std::string_view kMathPlus = "+";
inline constexpr std::string_view kMathMinus = "\u2212";
inline constexpr std::string_view kMathTimes = "\u00b7";
inline constexpr std::string_view kMathDivided = ":";

void appendNumber(MathFormula& formula, std::string_view digits);
void appendVariable(MathFormula& formula, std::string_view name, std::uint8_t subscript = 0);
void appendOperator(MathFormula& formula, std::string_view symbol);
// A token with no text: a fraction's marks, a parenthesis, a row break.
void appendMark(MathFormula& formula, page::MathToken kind);
