/*
 * Each public function fixes a token's kind and passes it to one shared helper, which appends in
 * call order.
 */
#include "page/math_formula.h"

#include <cstring>

namespace {

void appendToken(MathFormula& formula, page::MathToken kind, std::string_view text, std::uint8_t subscript) {
    // Text that is too long loses only its own token: later ones still go in, so a cut formula may
    // have gaps.
    if (formula.count == kMostMathTokens || text.size() > kMathTextCapacity) {
        formula.cut = true;
        return;
    }
    MathItem& item = formula.tokens[formula.count++];
    item = MathItem{};
    item.kind = kind;
    // A mark's default view has a null pointer, which memcpy must not get even for zero bytes.
    if (!text.empty()) {
        std::memcpy(item.text, text.data(), text.size());
    }
    // Bytes, not characters: U+2212 counts 3.
    item.length = static_cast<std::uint8_t>(text.size());
    item.subscript = subscript;
}

}  // namespace

void appendNumber(MathFormula& formula, std::string_view digits) {
    appendToken(formula, page::MathToken::Number, digits, 0);
}

void appendVariable(MathFormula& formula, std::string_view name, std::uint8_t subscript) {
    appendToken(formula, page::MathToken::Variable, name, subscript);
}

void appendOperator(MathFormula& formula, std::string_view symbol) {
    appendToken(formula, page::MathToken::Operator, symbol, 0);
}

void appendMark(MathFormula& formula, page::MathToken kind) { appendToken(formula, kind, {}, 0); }
