/*
 * Arithmetic on fixed-size whole numbers, limb by limb from the least significant, with each step
 * widened to 64 bits so that carries and borrows are not lost. The functions keep two rules that
 * the others lean on: the top limb in use is not zero, and limbs past `size` are zero. Overflow
 * travels as a flag, tested before limbs are read, because an overflowed number otherwise looks
 * like an empty one. Powers and decimal text are built on the in-place helpers for a single-limb
 * factor or divisor, and the greatest common divisor on the long division.
 */
#include "exact/natural_number.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::uint64_t kLimbBase = std::uint64_t{1} << 32;

std::uint32_t low(std::uint64_t value) { return static_cast<std::uint32_t>(value); }
std::uint32_t high(std::uint64_t value) { return static_cast<std::uint32_t>(value >> 32); }

// Size 0 and zero limbs: compare would take this for 0, while isZero, which looks at the flag,
// does not.
Natural overflowed() {
    Natural n;
    n.overflow = true;
    return n;
}

// Drops leading zero limbs.
void trim(Natural& n) {
    while (n.size > 0 && n.limbs[n.size - 1] == 0) {
        --n.size;
    }
}

// n * factor + addend, in place.
void multiplySmall(Natural& n, std::uint32_t factor, std::uint32_t addend) {
    if (n.overflow) {
        return;
    }
    // The addend enters as the first carry, so a zero n, which has no limbs to loop over, still
    // becomes the addend below. Product plus carry is at most (2^32 - 1) * 2^32, which fits in 64
    // bits.
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < n.size; ++i) {
        const std::uint64_t product = std::uint64_t{n.limbs[i]} * factor + carry;
        n.limbs[i] = low(product);
        carry = high(product);
    }
    if (carry != 0) {
        if (n.size == kNaturalLimbs) {
            n = overflowed();
            return;
        }
        n.limbs[n.size++] = low(carry);
    }
    // Only a factor of 0 leaves zero limbs at the top here.
    trim(n);
}

// n / divisor in place; returns the remainder.
std::uint32_t divideSmall(Natural& n, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    // From the top limb down, as in long division by hand. The remainder stays below the divisor,
    // so each partial quotient fits in a limb. The divisor must not be 0.
    for (std::size_t i = n.size; i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | n.limbs[i];
        n.limbs[i] = low(current / divisor);
        remainder = current % divisor;
    }
    trim(n);
    return low(remainder);
}

}  // namespace

Natural naturalOf(std::uint64_t value) {
    Natural n;
    n.limbs[0] = low(value);
    n.limbs[1] = high(value);
    n.size = 2;
    trim(n);
    return n;
}

// base^exponent, `step` factors at a time as far as the capacity goes: `chunk`, base^step,
// fits in a limb.
Natural power(std::uint32_t base, std::uint32_t chunk, std::int64_t step, std::int64_t exponent) {
    Natural n = naturalOf(1);
    for (; exponent >= step; exponent -= step) {
        multiplySmall(n, chunk, 0);
        // Stopping here also bounds the loop: a huge exponent ends as soon as the capacity is
        // passed.
        if (n.overflow) {
            return n;
        }
    }
    // Fewer than `step` factors are left, so their product is below `chunk` and fits in a limb.
    // For 10^20, two chunks of 10^9 leave an exponent of 2 and a rest of 100.
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) {
        rest *= base;
    }
    multiplySmall(n, rest, 0);
    return n;
}

Natural powerOfTen(std::int64_t exponent) { return power(10, 1'000'000'000, 9, exponent); }

Natural powerOfFive(std::int64_t exponent) { return power(5, 1'220'703'125, 13, exponent); }

Natural powerOfTwo(std::int64_t exponent) {
    if (exponent >= static_cast<std::int64_t>(32 * kNaturalLimbs)) {
        return overflowed();
    }
    Natural n;
    const auto bit = static_cast<std::size_t>(exponent);
    // Exponent 40 sets bit 8 of limb 1 and gives a size of 2.
    n.limbs[bit / 32] = std::uint32_t{1} << (bit % 32);
    n.size = bit / 32 + 1;
    return n;
}

int compare(const Natural& a, const Natural& b) {
    // More limbs means a larger number only because the top limb is never 0; an untrimmed operand
    // would compare wrongly.
    if (a.size != b.size) {
        return a.size < b.size ? -1 : 1;
    }
    for (std::size_t i = a.size; i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) {
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
        }
    }
    return 0;
}

Natural add(const Natural& a, const Natural& b) {
    if (a.overflow || b.overflow) {
        return overflowed();
    }
    Natural sum;
    const std::size_t longer = std::max(a.size, b.size);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < longer; ++i) {
        // Reads past the size of the shorter number, where the limbs are 0.
        const std::uint64_t total = std::uint64_t{a.limbs[i]} + b.limbs[i] + carry;
        sum.limbs[i] = low(total);
        carry = high(total);
    }
    sum.size = longer;
    if (carry != 0) {
        if (longer == kNaturalLimbs) {
            return overflowed();
        }
        sum.limbs[sum.size++] = low(carry);
    }
    // No trim is needed: if the top limb wraps to 0, the carry has become a new top limb.
    return sum;
}

Natural subtract(const Natural& a, const Natural& b) {
    if (a.overflow || b.overflow || compare(a, b) < 0) {
        return overflowed();
    }
    Natural difference;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.size; ++i) {
        const std::uint64_t taken = std::uint64_t{b.limbs[i]} + borrow;
        const std::uint64_t minuend = a.limbs[i];
        // With a minuend of 0 and 1 taken, 2^32 is borrowed and the limb becomes 2^32 - 1. As a >=
        // b was checked first, no borrow is left after the top limb.
        borrow = minuend < taken ? 1 : 0;
        difference.limbs[i] = low(minuend + (borrow << 32) - taken);
    }
    difference.size = a.size;
    trim(difference);
    return difference;
}

Natural multiply(const Natural& a, const Natural& b) {
    if (a.overflow || b.overflow) {
        return overflowed();
    }
    if (a.size == 0 || b.size == 0) {
        return Natural{};
    }
    if (a.size + b.size - 1 > kNaturalLimbs) {
        return overflowed();  // at least 2^(32 (a.size + b.size - 2)), too large
    }
    // One limb more than the capacity, for the last carry, which must then be zero.
    std::uint32_t product[kNaturalLimbs + 1] = {};
    for (std::size_t i = 0; i < a.size; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size; ++j) {
            // The largest case, (2^32 - 1)^2 + 2 * (2^32 - 1), is exactly 2^64 - 1, so the sum
            // cannot wrap.
            const std::uint64_t term = std::uint64_t{a.limbs[i]} * b.limbs[j] + product[i + j] + carry;
            product[i + j] = low(term);
            carry = high(term);
        }
        // Earlier rows have not reached this limb, so the carry is stored rather than added.
        product[i + b.size] = low(carry);
    }
    const std::size_t size = a.size + b.size;
    if (size > kNaturalLimbs && product[kNaturalLimbs] != 0) {
        return overflowed();
    }
    Natural result;
    result.size = std::min(size, kNaturalLimbs);
    std::copy_n(product, result.size, result.limbs);
    trim(result);
    return result;
}

// Knuth's algorithm D (The Art of Computer Programming, 4.3.1), in the form of Warren's
// Hacker's Delight: the divisor normalised so that its top bit is set, then one quotient
// limb at a time, estimated from the top two limbs and corrected at most twice.
Division divide(const Natural& dividend, const Natural& divisor) {
    Division result;
    if (dividend.overflow || divisor.overflow || divisor.size == 0) {
        result.quotient = overflowed();
        result.remainder = overflowed();
        return result;
    }
    // Past this point the dividend has at least as many limbs as the divisor, so m - n below
    // cannot wrap.
    if (compare(dividend, divisor) < 0) {
        result.remainder = dividend;
        return result;
    }
    // The general path reads the divisor's second limb from the top, so a single limb has to be
    // handled here.
    if (divisor.size == 1) {
        result.quotient = dividend;
        result.remainder = naturalOf(divideSmall(result.quotient, divisor.limbs[0]));
        return result;
    }

    const std::size_t m = dividend.size;
    const std::size_t n = divisor.size;
    const int shift = std::countl_zero(divisor.limbs[n - 1]);
    const auto shiftedLeft = [shift](std::uint32_t upper, std::uint32_t lower) {
        return shift == 0 ? upper : low((std::uint64_t{upper} << shift) | (std::uint64_t{lower} >> (32 - shift)));
    };
    std::uint32_t v[kNaturalLimbs] = {};
    for (std::size_t i = n - 1; i > 0; --i) {
        v[i] = shiftedLeft(divisor.limbs[i], divisor.limbs[i - 1]);
    }
    v[0] = low(std::uint64_t{divisor.limbs[0]} << shift);
    // One limb more than the dividend, for the bits that the shift pushes out at the top.
    std::uint32_t u[kNaturalLimbs + 1] = {};
    u[m] = shift == 0 ? 0 : low(std::uint64_t{dividend.limbs[m - 1]} >> (32 - shift));
    for (std::size_t i = m - 1; i > 0; --i) {
        u[i] = shiftedLeft(dividend.limbs[i], dividend.limbs[i - 1]);
    }
    u[0] = low(std::uint64_t{dividend.limbs[0]} << shift);

    Natural& quotient = result.quotient;
    for (std::size_t j = m - n + 1; j-- > 0;) {
        const std::uint64_t top = (std::uint64_t{u[j + n]} << 32) | u[j + n - 1];
        std::uint64_t estimate = top / v[n - 1];
        std::uint64_t rest = top % v[n - 1];
        // Testing the estimate against the limb base first keeps the product from wrapping.
        while (estimate >= kLimbBase || estimate * v[n - 2] > ((rest << 32) | u[j + n - 2])) {
            --estimate;
            rest += v[n - 1];
            // Once rest needs more than 32 bits, the comparison could no longer hold, and rest <<
            // 32 would lose bits.
            if (rest >= kLimbBase) {
                break;
            }
        }
        // u[j .. j+n] -= estimate * v, with the borrow kept as a signed amount.
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t product = estimate * v[i];
            const std::int64_t term = std::int64_t{u[i + j]} - borrow - static_cast<std::int64_t>(low(product));
            u[i + j] = static_cast<std::uint32_t>(term);
            // A negative term shifts to a negative high part, so subtracting it raises the borrow.
            // With u = 0, no borrow and a product of 1, the term is -1: the limb stores 2^32 - 1
            // and the next borrow is 1.
            borrow = static_cast<std::int64_t>(high(product)) - (term >> 32);
        }
        const std::int64_t last = std::int64_t{u[j + n]} - borrow;
        u[j + n] = static_cast<std::uint32_t>(last);
        quotient.limbs[j] = low(estimate);
        if (last < 0) {
            // The estimate was one too large: add the divisor back.
            --quotient.limbs[j];
            std::uint64_t carry = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint64_t total = std::uint64_t{u[i + j]} + v[i] + carry;
                u[i + j] = low(total);
                carry = high(total);
            }
            const std::uint64_t highest = u[j + n];
            // The carry out of this limb is dropped on purpose: it cancels the borrow that made
            // `last` negative.
            u[j + n] = low(highest + carry);
        }
    }
    quotient.size = m - n + 1;
    trim(quotient);

    Natural& remainder = result.remainder;
    // What is left in u is the remainder times 2^shift, so it is shifted back; the quotient is
    // unaffected, since both operands were scaled alike.
    for (std::size_t i = 0; i < n; ++i) {
        remainder.limbs[i] =
            shift == 0 ? u[i] : low((std::uint64_t{u[i]} >> shift) | (std::uint64_t{u[i + 1]} << (32 - shift)));
    }
    remainder.size = n;
    trim(remainder);
    return result;
}

Natural greatestCommonDivisor(Natural a, Natural b) {
    // The loop depends on this check: dividing with an overflowed number gives an overflowed
    // remainder, which isZero never accepts, so it would not end.
    if (a.overflow || b.overflow) {
        return overflowed();
    }
    while (!isZero(b)) {
        // Computed before a and b are replaced. If a < b, the first round merely swaps them: 12
        // and 18 become 18 and 12, then 12 and 6, then 6 and 0.
        Natural next = divide(a, b).remainder;
        a = b;
        b = next;
    }
    return a;
}

std::size_t bitLength(const Natural& n) {
    // For 5, one limb with 29 leading zeros gives 32 - 29 = 3.
    return n.size == 0 ? 0 : 32 * n.size - static_cast<std::size_t>(std::countl_zero(n.limbs[n.size - 1]));
}

int decimalDigits(const Natural& n) {
    if (n.overflow) {
        return 0;
    }
    char text[kNaturalTextCapacity];
    return static_cast<int>(writeDecimal(n, text));
}

std::size_t writeDecimal(const Natural& n, char* text) {
    if (n.overflow) {
        return 0;
    }
    // Nine digits at a time from the bottom, into the end of a buffer, then moved forward.
    char reversed[kNaturalTextCapacity];
    std::size_t length = 0;
    Natural rest = n;
    do {
        std::uint32_t group = divideSmall(rest, 1'000'000'000);
        // Lower groups are padded to nine digits while more of the number remains; the top group
        // stops at its last nonzero digit. For 1000000007 the first group gives 7 and eight zeros,
        // the second a 1. The test for digit 0 makes the number 0 come out as "0".
        for (int digit = 0; digit < 9 && (group != 0 || !isZero(rest) || digit == 0); ++digit) {
            reversed[length++] = static_cast<char>('0' + group % 10);
            group /= 10;
        }
    } while (!isZero(rest));
    std::reverse_copy(reversed, reversed + length, text);
    return length;
}
