// Exact numbers, and the working between them, written into a formula of the exact steps
// as a textbook writes them: a fraction in lowest terms, its sign in front, a negative
// number in brackets where it follows an operator (1 − (−2)), a difference of fractions
// over their least common denominator. Every number is written from the exact arithmetic,
// and one of more than kMostDigitsShown digits is not written but marks the working as too
// long, so that its step says so instead.
#pragma once

#include <cstdint>
#include <string_view>

#include "exact/fraction.h"
#include "page/math_formula.h"

struct Working {
    MathFormula* formula = nullptr;  // where the tokens go
    bool tooLong = false;            // some number would have had more than kMostDigitsShown digits
};

// Where a number stands: first in a row, a bracket or a fraction's part, where its minus is
// a sign; or after an operator, where a negative number goes in brackets.
enum class Place { First, AfterOperator };

void writeOperator(Working& w, std::string_view symbol);
void writeVariable(Working& w, std::string_view name, std::uint8_t subscript = 0);
void writeMark(Working& w, page::MathToken kind);

void writeNatural(Working& w, const Natural& n);
// The value of a fraction that is an exact decimal, as a decimal: "0.25".
void writeDecimal(Working& w, const Fraction& value, Place place);
// |value|: "3", or a stacked fraction 3/2.
void writeMagnitude(Working& w, const Fraction& value);
// The value with its sign: "−3/2", or "(−3/2)" after an operator.
void writeValue(Working& w, const Fraction& value, Place place);
// value / 1, unreduced: numerator over denominator, each with its sign as it comes.
void writeQuotient(Working& w, const Integer& numerator, const Integer& denominator);

// One term of a sum, c·variable (no variable for a constant): nothing for a coefficient of
// 0, no 1 before a variable, its sign as the operator between it and the term before
// ("4/3 x − 1/3"), or as a sign in front of the first.
void writeTerm(Working& w, const Fraction& coefficient, std::string_view variable, bool first);

// "a − b = (a·L − b·L)/L = a − b": the difference of two numbers worked to one fraction in
// lowest terms over their least common denominator L, or straight to its value when both
// are whole or one is 0; minus a negative b first written as plus its opposite,
// "a − (−b) = a + b". Returns the difference.
Fraction writeDifference(Working& w, const Fraction& a, const Fraction& b);

// The least common multiple of two denominators.
Natural leastCommonMultiple(const Natural& a, const Natural& b);
