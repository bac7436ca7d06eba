// The exact steps held to GMP's rationals on generated points: decimals as students type
// them (1.5, -0.25, 3, 12.75), repeated to make vertical and horizontal lines and one point
// twice, and some long ones. Every formula is read back here by an evaluator of its own
// tokens: each member of a chain of equalities must have the value that GMP gives for the
// quantity it names (Δy, Δx, m, q, a coordinate), every equation must hold at both points
// and not off the line, and the numbers the steps name are derived again: the slope's
// unreduced fraction and its divisor, the least common denominator, the implicit form's
// whole coefficients with no common factor and the first positive. Every fraction of
// numbers shown is in lowest terms but the one the slope reduces; a step is left out
// exactly when a number of its working would pass 15 digits.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exact/decimal.h"
#include "exact/exact_line.h"
#include "memory_console.h"
#include "page/exact_steps.h"
#include "page/form_formulas.h"
#include "page/math_text.h"
#include "page/textbook_forms.h"
#include "portable_generators.h"

namespace {

using page::MathToken;
using std::string;

// ---- The typed decimals, generated and read back independently.

// A decimal as a student types it, or now and then a long one.
string typedCoordinate(SplitMix64& random) {
    const std::uint64_t r = random.next();
    string text = r % 3 == 0 ? "-" : "";
    const std::uint64_t kind = (r >> 8) % 10;
    if (kind < 7) {  // 3, 1.5, 12.75, 0.25, 0.125
        text += std::to_string((r >> 16) % (kind < 3 ? 10 : 100));
        const std::uint64_t decimals = (r >> 32) % 4;
        if (decimals > 0) {
            string digits = std::to_string((r >> 40) % 1000 + 1000).substr(1, decimals);
            text += "." + digits;
        }
    } else if (kind < 9) {  // a few more digits
        text += std::to_string((r >> 16) % 100000) + "." + std::to_string((r >> 40) % 10000);
    } else {  // long: up to 17 significant digits and an exponent
        const std::uint64_t digits = random.next() % 100000000000000000ULL;
        text += std::to_string(digits) + "e" + std::to_string(static_cast<int>((r >> 16) % 50) - 30);
    }
    return text;
}

mpz_class powerOfTen(unsigned long exponent) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, exponent);
    return p;
}

// The exact value of such a decimal: sign, digits, point, exponent.
mpq_class valueOf(const string& text) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    i += negative ? 1 : 0;
    string digits;
    long scale = 0;
    for (bool point = false; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = true;
        } else {
            digits += text[i];
            scale -= point ? 1 : 0;
        }
    }
    if (i < text.size()) scale += std::stol(text.substr(i + 1));
    mpq_class value{mpz_class(digits, 10)};
    if (scale > 0) value *= powerOfTen(static_cast<unsigned long>(scale));
    if (scale < 0) value /= powerOfTen(static_cast<unsigned long>(-scale));
    value.canonicalize();
    return negative ? mpq_class(-value) : value;
}

// ---- The formulas, read back.

// Counted from the text: mpz_sizeinbase may count one digit too many.
std::size_t digitCount(const mpz_class& n) { return mpz_class(abs(n)).get_str().size(); }

// The digits a number token shows, its point not counted.
std::size_t shownDigits(const MathItem& item) {
    return static_cast<std::size_t>(std::count_if(item.text, item.text + item.length, [](char c) { return c != '.'; }));
}

mpq_class numberValue(const MathItem& item) {
    const string text(item.view());
    const std::size_t point = text.find('.');
    if (point == string::npos) return mpq_class(mpz_class(text, 10));
    mpq_class value{mpz_class(text.substr(0, point) + text.substr(point + 1), 10)};
    value /= powerOfTen(text.size() - point - 1);
    value.canonicalize();
    return value;
}

string nameOf(const MathItem& item) {
    string name(item.view());
    if (item.subscript != 0) name += std::to_string(item.subscript);
    return name;
}

// Recursive descent over a formula's tokens, row breaks skipped: sums of products of
// numbers, names, brackets and stacked fractions; a product may be written with no sign
// (4x, m(x − 1), 4/3 x).
struct Evaluator {
    std::vector<MathItem> tokens;
    std::map<string, mpq_class> names;
    std::size_t at = 0;
    bool failed = false;

    bool is(MathToken kind, std::string_view text = {}) const {
        return at < tokens.size() && tokens[at].kind == kind && (text.empty() || tokens[at].view() == text);
    }
    bool startsFactor() const {
        return is(MathToken::Number) || is(MathToken::Variable) || is(MathToken::OpenParenthesis) ||
               is(MathToken::FractionBegin);
    }
    mpq_class factor() {
        if (is(MathToken::Operator, kMathMinus)) {
            ++at;
            return -factor();
        }
        if (is(MathToken::Number)) return numberValue(tokens[at++]);
        if (is(MathToken::Variable)) {
            const auto found = names.find(nameOf(tokens[at++]));
            if (found == names.end()) {
                failed = true;
                return 0;
            }
            return found->second;
        }
        if (is(MathToken::OpenParenthesis)) {
            ++at;
            mpq_class inside = sum();
            if (!is(MathToken::CloseParenthesis)) failed = true;
            ++at;
            return inside;
        }
        if (is(MathToken::FractionBegin)) {
            ++at;
            const mpq_class numerator = sum();
            if (!is(MathToken::FractionBar)) failed = true;
            ++at;
            const mpq_class denominator = sum();
            if (!is(MathToken::FractionEnd) || denominator == 0) {
                failed = true;
                return 0;
            }
            ++at;
            return numerator / denominator;
        }
        failed = true;
        return 0;
    }
    mpq_class product() {
        mpq_class value = factor();
        for (;;) {
            if (is(MathToken::Operator, kMathTimes)) {
                ++at;
                value *= factor();
            } else if (is(MathToken::Operator, kMathDivided)) {
                ++at;
                const mpq_class divisor = factor();
                if (divisor == 0) {
                    failed = true;
                    return 0;
                }
                value /= divisor;
            } else if (startsFactor()) {
                value *= factor();
            } else {
                return value;
            }
        }
    }
    mpq_class sum() {
        mpq_class value = product();
        for (;;) {
            if (is(MathToken::Operator, kMathPlus)) {
                ++at;
                value += product();
            } else if (is(MathToken::Operator, kMathMinus)) {
                ++at;
                value -= product();
            } else {
                return value;
            }
        }
    }
};

// The members of a formula between its equals signs, row breaks left out.
std::vector<std::vector<MathItem>> membersOf(const MathFormula& f) {
    std::vector<std::vector<MathItem>> members(1);
    for (std::size_t i = 0; i < f.count; ++i) {
        const MathItem& item = f.tokens[i];
        if (item.kind == MathToken::RowBreak) continue;
        if (item.kind == MathToken::Operator && item.view() == kMathEquals) {
            members.emplace_back();
        } else {
            members.back().push_back(item);
        }
    }
    return members;
}

std::optional<mpq_class> evaluate(const std::vector<MathItem>& member, const std::map<string, mpq_class>& names) {
    Evaluator e{member, names};
    const mpq_class value = e.sum();
    if (e.failed || e.at != member.size()) return std::nullopt;
    return value;
}

// A single value as a result is written: a number or a fraction of numbers, with a sign or not.
bool isSingleValue(const std::vector<MathItem>& m) {
    std::size_t i = !m.empty() && m[0].kind == MathToken::Operator && m[0].view() == kMathMinus ? 1 : 0;
    if (m.size() == i + 1) return m[i].kind == MathToken::Number;
    return m.size() == i + 5 && m[i].kind == MathToken::FractionBegin && m[i + 1].kind == MathToken::Number &&
           m[i + 2].kind == MathToken::FractionBar && m[i + 3].kind == MathToken::Number &&
           m[i + 4].kind == MathToken::FractionEnd;
}

// Every fraction of numbers in the formula, signed parts allowed, as (numerator, denominator).
std::vector<std::pair<mpz_class, mpz_class>> numberFractions(const MathFormula& f) {
    std::vector<std::pair<mpz_class, mpz_class>> fractions;
    const auto signedNumber = [&f](std::size_t& i, mpz_class& n) {
        bool negative = false;
        if (i < f.count && f.tokens[i].kind == MathToken::Operator && f.tokens[i].view() == kMathMinus) {
            negative = true;
            ++i;
        }
        if (i >= f.count || f.tokens[i].kind != MathToken::Number || f.tokens[i].view().find('.') != string::npos)
            return false;
        n = mpz_class(string(f.tokens[i++].view()), 10);
        if (negative) n = -n;
        return true;
    };
    for (std::size_t b = 0; b < f.count; ++b) {
        if (f.tokens[b].kind != MathToken::FractionBegin) continue;
        std::size_t i = b + 1;
        mpz_class numerator, denominator;
        if (signedNumber(i, numerator) && i < f.count && f.tokens[i].kind == MathToken::FractionBar &&
            signedNumber(++i, denominator) && i < f.count && f.tokens[i].kind == MathToken::FractionEnd) {
            fractions.emplace_back(numerator, denominator);
        }
    }
    return fractions;
}

string plainText(const MathFormula& f) {
    MathText text;
    writePlainText(f, text);
    EXPECT_FALSE(text.cut);
    return string(text.view());
}

// ---- The truth, from GMP alone.

struct Truth {
    mpq_class x1, y1, x2, y2;
    bool samePoint = false, vertical = false, horizontal = false;
    mpq_class dy, dx, m, q;
    std::map<string, mpq_class> names;
};

Truth truthOf(const mpq_class& x1, const mpq_class& y1, const mpq_class& x2, const mpq_class& y2) {
    Truth t;
    t.x1 = x1, t.y1 = y1, t.x2 = x2, t.y2 = y2;
    t.vertical = x1 == x2;
    t.horizontal = y1 == y2;
    t.samePoint = t.vertical && t.horizontal;
    t.dy = y2 - y1;
    t.dx = x2 - x1;
    if (!t.vertical) {
        t.m = t.dy / t.dx;
        t.q = y1 - t.m * x1;
    }
    t.names = {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}, {"Δy", t.dy}, {"Δx", t.dx}, {"m", t.m}, {"q", t.q}};
    return t;
}

mpz_class lcm(const mpz_class& a, const mpz_class& b) {
    mpz_class l;
    mpz_lcm(l.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return l;
}

mpz_class gcd(const mpz_class& a, const mpz_class& b) {
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return g;
}

// The digits of the exact decimal of a value whose denominator has only 2 and 5.
std::size_t decimalDigits(const mpq_class& v) {
    std::size_t places = 0;
    mpq_class scaled = abs(v);
    while (scaled.get_den() != 1) {
        scaled *= 10;
        ++places;
    }
    const mpz_class whole = abs(v.get_num()) / v.get_den();
    return digitCount(whole) + places;
}

// The numbers a difference a − b is worked with.
void differenceNumbers(const mpq_class& a, const mpq_class& b, std::vector<mpz_class>& numbers) {
    numbers.insert(numbers.end(), {a.get_num(), a.get_den(), b.get_num(), b.get_den()});
    const mpq_class d = a - b;
    numbers.insert(numbers.end(), {d.get_num(), d.get_den()});
    if (a != 0 && b != 0 && (a.get_den() != 1 || b.get_den() != 1)) {
        const mpz_class l = lcm(a.get_den(), b.get_den());
        numbers.insert(numbers.end(), {l, a.get_num() * (l / a.get_den()), b.get_num() * (l / b.get_den())});
    }
}

// The slope's fraction before it is reduced: Δy over Δx when both are whole, else the
// product of Δy and the reciprocal of Δx, term by term, with its sign in front.
struct Unreduced {
    mpz_class numerator, denominator, divisor;
    bool whole;
};

Unreduced unreducedSlope(const Truth& t) {
    Unreduced u;
    u.whole = t.dy.get_den() == 1 && t.dx.get_den() == 1;
    if (u.whole) {
        u.numerator = t.dy.get_num();
        u.denominator = t.dx.get_num();
    } else {
        u.numerator = abs(t.dy.get_num()) * t.dx.get_den();
        u.denominator = t.dy.get_den() * abs(t.dx.get_num());
    }
    u.divisor = gcd(u.numerator, u.denominator);
    return u;
}

// The horizontal line's slope worked as 0 divided by Δx, where Δx has at most 15 digits:
// "0/2 = ", "0/(−2) = ", "0 : 5/2 = ", "0 : (−5/2) = ".
string zeroOver(const mpq_class& dx) {
    const auto digits = [](const mpz_class& z) { return mpz_class(abs(z)).get_str().size(); };
    if (digits(dx.get_num()) > 15 || digits(dx.get_den()) > 15) return "";
    const string magnitude = mpq_class(abs(dx)).get_str();
    const string value = dx < 0 ? "(−" + magnitude + ")" : magnitude;
    return (dx.get_den() == 1 ? "0/" : "0 : ") + value + " = ";
}

// Whether some number the step is worked with has more than 15 digits.
bool tooLong(ExactStepKind kind, const Truth& t) {
    std::vector<mpz_class> n;
    std::size_t decimals = 0;
    const auto add = [&n](const mpq_class& v) { n.insert(n.end(), {v.get_num(), v.get_den()}); };
    switch (kind) {
        case ExactStepKind::Fractions:
            for (const mpq_class* v : {&t.x1, &t.y1, &t.x2, &t.y2}) {
                if (v->get_den() == 1) continue;
                add(*v);
                decimals = std::max(decimals, decimalDigits(*v));
            }
            break;
        case ExactStepKind::Differences:
            differenceNumbers(t.y2, t.y1, n);
            differenceNumbers(t.x2, t.x1, n);
            break;
        case ExactStepKind::Slope: {
            add(t.dy), add(t.dx), add(t.m);
            const Unreduced u = unreducedSlope(t);
            n.insert(n.end(), {u.numerator, u.denominator});
            break;
        }
        case ExactStepKind::Intercept:
            add(t.m), add(t.x1);
            differenceNumbers(t.y1, t.m * t.x1, n);
            break;
        case ExactStepKind::ExplicitForm:
            add(t.m), add(t.q);
            break;
        case ExactStepKind::PointSlope:
            add(t.m), add(t.x1), add(t.y1);
            break;
        case ExactStepKind::TwoPoints:
            add(t.x1), add(t.y1), add(t.x2), add(t.y2);
            break;
        case ExactStepKind::Vertical:
            add(t.x1);
            break;
        case ExactStepKind::Horizontal:
            add(t.y1);
            break;
        case ExactStepKind::Implicit: {
            const mpq_class m = t.vertical ? mpq_class(0) : t.m;
            const mpq_class q = t.vertical ? t.x1 : t.horizontal ? t.y1 : t.q;
            const mpz_class l = lcm(m.get_den(), q.get_den());
            n.insert(n.end(), {l, m.get_num() * (l / m.get_den()), q.get_num() * (l / q.get_den())});
            break;
        }
        case ExactStepKind::NotWorked:
        case ExactStepKind::SamePoint:
            break;
    }
    return decimals > 15 || std::any_of(n.begin(), n.end(), [](const mpz_class& v) { return digitCount(v) > 15; });
}

std::vector<ExactStepKind> expectedKinds(const Truth& t) {
    using K = ExactStepKind;
    if (t.samePoint) return {K::SamePoint};
    const bool fractions = t.x1.get_den() != 1 || t.y1.get_den() != 1 || t.x2.get_den() != 1 || t.y2.get_den() != 1;
    std::vector<K> kinds = t.vertical     ? std::vector<K>{K::Differences, K::Vertical, K::Implicit}
                           : t.horizontal ? std::vector<K>{K::Differences, K::Horizontal, K::Implicit}
                                          : std::vector<K>{K::Differences, K::Slope,     K::Intercept, K::ExplicitForm,
                                                           K::PointSlope,  K::TwoPoints, K::Implicit};
    if (fractions) kinds.insert(kinds.begin(), K::Fractions);
    return kinds;
}

// ---- The checks of one step.

struct Counts {
    long steps = 0, stepsLeftOut = 0, formulas = 0, members = 0, equations = 0, reductions = 0, formsWritten = 0;
    std::size_t mostTokens = 0, longestSentence = 0;
};

// Every member of a chain has the value of the name it starts with; the last is one value.
void checkChain(const MathFormula& f, const Truth& t, Counts& counts) {
    const auto members = membersOf(f);
    ASSERT_GE(members.size(), 2u) << plainText(f);
    ASSERT_EQ(members[0].size(), 1u) << plainText(f);
    const auto named = t.names.find(nameOf(members[0][0]));
    ASSERT_NE(named, t.names.end()) << plainText(f);
    for (const auto& member : members) {
        const auto value = evaluate(member, t.names);
        ASSERT_TRUE(value.has_value()) << plainText(f);
        EXPECT_EQ(*value, named->second) << plainText(f);
        ++counts.members;
    }
    EXPECT_TRUE(isSingleValue(members.back())) << plainText(f);
}

// An equation in x and y: true at both points, false off the line.
void checkEquation(const MathFormula& f, const Truth& t, Counts& counts) {
    const auto members = membersOf(f);
    ASSERT_EQ(members.size(), 2u) << plainText(f);
    const auto holds = [&](const mpq_class& x, const mpq_class& y) {
        std::map<string, mpq_class> names = t.names;
        names["x"] = x;
        names["y"] = y;
        const auto left = evaluate(members[0], names);
        const auto right = evaluate(members[1], names);
        EXPECT_TRUE(left.has_value() && right.has_value()) << plainText(f);
        return left && right && *left == *right;
    };
    EXPECT_TRUE(holds(t.x1, t.y1)) << plainText(f);
    EXPECT_TRUE(holds(t.x2, t.y2)) << plainText(f);
    const bool off = t.vertical ? holds(t.x1 + 1, t.y1) : holds(t.x1, t.y1 + 1);
    EXPECT_FALSE(off) << plainText(f);
    ++counts.equations;
}

// The implicit form's last equation: a x + b y + c = 0 with whole a, b, c, no common
// factor, the first that is not 0 positive.
void checkImplicitCoefficients(const MathFormula& f, const Truth& t) {
    const auto members = membersOf(f);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(plainText(f).substr(plainText(f).size() - 4), " = 0");
    const auto at = [&](int x, int y) {
        std::map<string, mpq_class> names = t.names;
        names["x"] = x;
        names["y"] = y;
        return evaluate(members[0], names).value_or(mpq_class(1, 2));
    };
    const mpq_class c = at(0, 0), a = at(1, 0) - c, b = at(0, 1) - c;
    ASSERT_TRUE(a.get_den() == 1 && b.get_den() == 1 && c.get_den() == 1) << plainText(f);
    EXPECT_EQ(gcd(gcd(a.get_num(), b.get_num()), c.get_num()), 1) << plainText(f);
    EXPECT_TRUE(a > 0 || (a == 0 && b > 0)) << plainText(f);
    EXPECT_EQ(a * t.x1 + b * t.y1 + c, 0);
    EXPECT_EQ(a * t.x2 + b * t.y2 + c, 0);
}

void checkStep(const ExactSteps& steps, const ExactStep& step, const Truth& t, Counts& counts) {
    const string sentence(step.sentence.view());
    EXPECT_FALSE(step.sentence.cut);
    counts.longestSentence = std::max(counts.longestSentence, step.sentence.length);
    const bool longWorking = tooLong(step.kind, t);
    EXPECT_EQ(step.tooLong, longWorking) << sentence;
    ++counts.steps;
    if (step.tooLong) {
        ++counts.stepsLeftOut;
        EXPECT_EQ(step.formulaCount, 0u);
        EXPECT_EQ(sentence.rfind("Qui manca ", 0), 0u) << sentence;
        EXPECT_NE(sentence.find(": richiederebbe numeri con più di 15 cifre."), string::npos) << sentence;
        return;
    }
    const Unreduced u = step.kind == ExactStepKind::Slope ? unreducedSlope(t) : Unreduced{};
    const bool reduces = step.kind == ExactStepKind::Slope && u.divisor != 1;
    EXPECT_EQ(sentence.find(" Semplifichiamo dividendo numeratore e denominatore per ") != string::npos, reduces)
        << sentence;
    if (reduces) {
        EXPECT_NE(sentence.find("per " + u.divisor.get_str() + "."), string::npos) << sentence;
        ++counts.reductions;
    }
    std::vector<const MathFormula*> formulas;
    for (std::size_t i = step.firstFormula; i < step.firstFormula + step.formulaCount; ++i) {
        const MathFormula& f = steps.formulas[i];
        formulas.push_back(&f);
        ++counts.formulas;
        counts.mostTokens = std::max(counts.mostTokens, f.count);
        EXPECT_FALSE(f.cut);
        for (std::size_t k = 0; k < f.count; ++k) {
            if (f.tokens[k].kind == MathToken::Number) {
                EXPECT_LE(shownDigits(f.tokens[k]), 15u) << plainText(f);
            }
        }
        // In lowest terms, positive denominators: all but the slope's one fraction to reduce,
        // its Δy over Δx when both are whole, and a horizontal line's 0 over Δx.
        int unreducedSeen = 0;
        for (const auto& [numerator, denominator] : numberFractions(f)) {
            if (step.kind == ExactStepKind::Slope && u.whole && unreducedSeen == 0) {
                // Δy over Δx as they are, but for the sign of Δy, in front when Δx is positive.
                ++unreducedSeen;
                EXPECT_EQ(u.denominator < 0 ? numerator : mpz_class(abs(numerator)),
                          u.denominator < 0 ? u.numerator : mpz_class(abs(u.numerator)))
                    << plainText(f);
                EXPECT_EQ(denominator, u.denominator) << plainText(f);
                continue;
            }
            if (step.kind == ExactStepKind::Horizontal && numerator == 0 && unreducedSeen == 0) {
                // The slope of a horizontal line, 0 over a whole Δx as it is, sign and all.
                ++unreducedSeen;
                EXPECT_EQ(denominator, t.dx) << plainText(f);
                continue;
            }
            if (reduces && gcd(numerator, denominator) != 1) {
                ++unreducedSeen;
                EXPECT_EQ(abs(numerator), u.numerator) << plainText(f);
                EXPECT_EQ(denominator, u.denominator) << plainText(f);
                continue;
            }
            EXPECT_EQ(gcd(numerator, denominator), 1) << plainText(f);
            EXPECT_GT(denominator, 1) << plainText(f);
            EXPECT_GT(numerator, 0) << plainText(f);  // its sign stands in front
        }
        if (step.kind == ExactStepKind::Slope) {
            EXPECT_EQ(unreducedSeen, u.whole || reduces ? 1 : 0) << plainText(f);
        }
    }
    const auto count = formulas.size();
    switch (step.kind) {
        case ExactStepKind::Fractions: {
            std::size_t fractions = 0;
            for (const mpq_class* v : {&t.x1, &t.y1, &t.x2, &t.y2}) fractions += v->get_den() == 1 ? 0 : 1;
            ASSERT_EQ(count, fractions);
            for (const MathFormula* f : formulas) {
                checkChain(*f, t, counts);
                ASSERT_EQ(membersOf(*f).size(), 3u);
                const auto decimal = membersOf(*f)[1];  // as typed, with a point
                EXPECT_NE(decimal.back().view().find('.'), std::string_view::npos) << plainText(*f);
            }
            break;
        }
        case ExactStepKind::Differences:
            ASSERT_EQ(count, 2u);
            EXPECT_EQ(plainText(*formulas[0]).rfind("Δy = y₂ − y₁ = ", 0), 0u);
            EXPECT_EQ(plainText(*formulas[1]).rfind("Δx = x₂ − x₁ = ", 0), 0u);
            checkChain(*formulas[0], t, counts);
            checkChain(*formulas[1], t, counts);
            break;
        case ExactStepKind::Slope:
            ASSERT_EQ(count, 1u);
            EXPECT_EQ(plainText(*formulas[0]).rfind("m = Δy/Δx = ", 0), 0u);
            EXPECT_EQ(plainText(*formulas[0]).find(" · ") != string::npos, !u.whole);
            checkChain(*formulas[0], t, counts);
            break;
        case ExactStepKind::Intercept:
            ASSERT_EQ(count, 1u);
            EXPECT_EQ(plainText(*formulas[0]).rfind("q = y₁ − mx₁ = ", 0), 0u);
            checkChain(*formulas[0], t, counts);
            break;
        case ExactStepKind::ExplicitForm: {
            ASSERT_EQ(count, 1u);
            checkEquation(*formulas[0], t, counts);
            // The same as the textbook form that the explanation shows.
            const auto members = membersOf(*formulas[0]);
            ASSERT_EQ(members[0].size(), 1u);
            EXPECT_EQ(members[0][0].view(), "y");
            break;
        }
        case ExactStepKind::PointSlope:
            ASSERT_EQ(count, 2u);
            EXPECT_EQ(plainText(*formulas[0]), "y − y₁ = m(x − x₁)");
            checkEquation(*formulas[1], t, counts);
            break;
        case ExactStepKind::TwoPoints:
            ASSERT_EQ(count, 2u);
            EXPECT_EQ(plainText(*formulas[0]), "(y − y₁)/(y₂ − y₁) = (x − x₁)/(x₂ − x₁)");
            checkEquation(*formulas[1], t, counts);
            break;
        case ExactStepKind::Vertical:
            ASSERT_EQ(count, 1u);
            checkEquation(*formulas[0], t, counts);
            break;
        case ExactStepKind::Horizontal:
            ASSERT_EQ(count, 2u);
            EXPECT_EQ(plainText(*formulas[0]), "m = Δy/Δx = " + zeroOver(t.dx) + "0");
            checkEquation(*formulas[1], t, counts);
            break;
        case ExactStepKind::Implicit: {
            ASSERT_GE(count, 1u);
            for (const MathFormula* f : formulas) checkEquation(*f, t, counts);
            checkImplicitCoefficients(*formulas.back(), t);
            // Multiplied by the least common denominator first, where it is not 1.
            const mpq_class m = t.vertical || t.horizontal ? mpq_class(0) : t.m;
            const mpq_class q = t.vertical ? t.x1 : t.horizontal ? t.y1 : t.q;
            const mpz_class l = lcm(m.get_den(), q.get_den());
            EXPECT_EQ(sentence.find("moltiplichiamo entrambi i membri per " + l.get_str() + ", ") != string::npos,
                      l != 1)
                << sentence;
            // And named for what it is: one fraction's denominator, two fractions' common one, or
            // the least common multiple of two.
            const bool both = m.get_den() != 1 && q.get_den() != 1;
            const string named = !both                        ? ", il denominatore, "
                                 : m.get_den() == q.get_den() ? ", il denominatore comune, "
                                                              : ", il minimo comune multiplo dei denominatori, ";
            EXPECT_EQ(sentence.find(named) != string::npos, l != 1) << sentence;
            const bool signsChanged = m > 0;
            EXPECT_EQ(count, (l != 1 ? 1u : 0u) + (m != 0 || q != 0 ? 1u : 0u) + (signsChanged ? 1u : 0u) +
                                 (m == 0 && q == 0 ? 1u : 0u));
            break;
        }
        case ExactStepKind::NotWorked:
        case ExactStepKind::SamePoint:
            EXPECT_EQ(count, 0u);
            break;
    }
}

TEST(ExactStepsClaims, HoldOnGeneratedPoints) {
    SplitMix64 random{20260};
    Counts counts;
    auto steps = std::make_unique<ExactSteps>();
    long lines = 0, vertical = 0, horizontal = 0, same = 0;
    for (int i = 0; i < 20000; ++i) {
        string x1 = typedCoordinate(random), y1 = typedCoordinate(random);
        string x2 = typedCoordinate(random), y2 = typedCoordinate(random);
        switch (random.next() % 8) {  // repeated coordinates, now and then typed apart
            case 0:
                x2 = random.next() % 2 != 0 || x1.find('e') != string::npos ? x1 : x1 + "e0";
                break;
            case 1:
                y2 = y1;
                break;
            case 2:
                x2 = x1, y2 = y1;
                break;
            default:
                break;
        }
        string input = x1;
        for (const string* more : {&y1, &x2, &y2}) input.append(more == &x2 ? "\n" : " ").append(*more);
        input += "\n";
        SCOPED_TRACE(input);
        MemoryConsole console(input);
        const Answer answer = runDialogue(*console);
        writeExactSteps(answer, *steps);
        const Truth t = truthOf(valueOf(x1), valueOf(y1), valueOf(x2), valueOf(y2));
        same += t.samePoint ? 1 : 0;
        vertical += t.vertical && !t.samePoint ? 1 : 0;
        horizontal += t.horizontal && !t.samePoint ? 1 : 0;
        lines += !t.vertical && !t.horizontal ? 1 : 0;
        std::vector<ExactStepKind> kinds;
        for (std::size_t s = 0; s < steps->stepCount; ++s) kinds.push_back(steps->steps[s].kind);
        ASSERT_EQ(kinds, expectedKinds(t));
        for (std::size_t s = 0; s < steps->stepCount; ++s) {
            checkStep(*steps, steps->steps[s], t, counts);
            if (HasFatalFailure()) return;
        }
        const ExactLine exact = exactLineThrough(decimalOf(answer.x1.negative, answer.x1.digits, answer.x1.exponent),
                                                 decimalOf(answer.y1.negative, answer.y1.digits, answer.y1.exponent),
                                                 decimalOf(answer.x2.negative, answer.x2.digits, answer.x2.exponent),
                                                 decimalOf(answer.y2.negative, answer.y2.digits, answer.y2.exponent));
        const TextbookForms forms = textbookForms(exact);
        // The explicit form is the one the explanation's forms write, to the character.
        if (!t.vertical && !t.horizontal && !steps->steps[steps->stepCount - 4].tooLong) {
            const ExactStep& step = steps->steps[steps->stepCount - 4];
            ASSERT_EQ(step.kind, ExactStepKind::ExplicitForm);
            EXPECT_EQ(plainText(steps->formulas[step.firstFormula]), forms.explicitForm.text.view());
        }
        // And each form the explanation writes as text has a formula that writes that text,
        // but the decimal form and the words of a slope that is not defined.
        const std::pair<page::ExactForm, const FormWritten*> written[] = {
            {page::ExactForm::Explicit, &forms.explicitForm}, {page::ExactForm::Implicit, &forms.implicitForm},
            {page::ExactForm::Slope, &forms.slope},           {page::ExactForm::Intercept, &forms.intercept},
            {page::ExactForm::YCrossing, &forms.yCrossing},   {page::ExactForm::XCrossing, &forms.xCrossing},
            {page::ExactForm::Decimal, &forms.decimalForm}};
        for (const auto& [form, text] : written) {
            auto formula = std::make_unique<MathFormula>();
            const bool made = writeFormFormula(exact, form, *formula);
            const bool expected = text->state == FormState::Shown && form != page::ExactForm::Decimal &&
                                  !(form == page::ExactForm::Slope && t.vertical);
            if (text->state != FormState::Shown) continue;
            EXPECT_EQ(made, expected) << static_cast<int>(form) << " " << text->text.view();
            if (made) {
                EXPECT_EQ(plainText(*formula), text->text.view());
                ++counts.formsWritten;
            }
        }
    }
    // Enough of each kind of line and of each kind of working for the checks to mean something.
    EXPECT_GT(lines, 10000);
    EXPECT_GT(vertical, 1000);
    EXPECT_GT(horizontal, 1000);
    EXPECT_GT(same, 500);
    EXPECT_GT(counts.reductions, 3000);
    EXPECT_GT(counts.stepsLeftOut, 1000);
    EXPECT_LT(counts.mostTokens, kMostMathTokens);
    EXPECT_GT(counts.formsWritten, 50000);
    std::printf(
        "%ld lines, %ld vertical, %ld horizontal, %ld a point twice: %ld steps (%ld left out as too long), "
        "%ld formulas, %ld members of chains and %ld equations checked, %ld slopes reduced; at most %zu "
        "tokens in a formula and %zu bytes in a sentence; %ld forms written as formulas\n",
        lines, vertical, horizontal, same, counts.steps, counts.stepsLeftOut, counts.formulas, counts.members,
        counts.equations, counts.reductions, counts.mostTokens, counts.longestSentence, counts.formsWritten);
}

}  // namespace
