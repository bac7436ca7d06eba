#include "page/line_correction.h"

#include <cstdint>

#include "page/comma_advice.h"

namespace {

constexpr std::string_view kTypographicMinus = "\u2212";
constexpr std::size_t kMostFields = 8;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool allDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// A number as the program reads it whole: a sign, digits with at most one decimal point (and
// a digit on one side of it at least), and an exponent of whole digits.
bool readWhole(std::string_view text) {
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size() && (isDigit(text[i]) || (text[i] == '.' && !point)); ++i) {
        digits = digits || isDigit(text[i]);
        point = point || text[i] == '.';
    }
    if (!digits) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        return allDigits(text.substr(i));
    }
    return i == text.size();
}

// The line cut into the texts of its numbers, at blanks, semicolons, parentheses, a comma
// that a blank or the end follows, and a point's name before its parenthesis; the
// typographic minus taken as '-'. False where a character fits none of these.
struct Fields {
    CorrectedLine text[kMostFields];
    std::size_t count = 0;
};

bool cutIntoFields(std::string_view line, Fields& fields) {
    bool open = false;  // a field is being written
    const auto close = [&fields, &open] {
        if (open) {
            ++fields.count;
            open = false;
        }
    };
    const auto append = [&fields, &open](std::string_view part) {
        if (!open) {
            if (fields.count == kMostFields) {
                return false;
            }
            fields.text[fields.count].clear();
            open = true;
        }
        CorrectedLine& field = fields.text[fields.count];
        field.append(part);
        return !field.cut;
    };
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        const bool separatingComma =
            c == ',' && (i + 1 == line.size() || isBlank(line[i + 1]) || line[i + 1] == ';' || line[i + 1] == ')');
        if (isBlank(c) || c == ';' || c == '(' || c == ')' || separatingComma) {
            close();
            ++i;
        } else if (line.substr(i, kTypographicMinus.size()) == kTypographicMinus) {
            if (!append("-")) {
                return false;
            }
            i += kTypographicMinus.size();
        } else if (isLetter(c) && !open) {
            // A point's name, "A" or "P1", is only a name before its parenthesis.
            std::size_t end = i;
            while (end < line.size() && (isLetter(line[end]) || isDigit(line[end]) || line[end] == '\'')) {
                ++end;
            }
            std::size_t next = end;
            while (next < line.size() && isBlank(line[next])) {
                ++next;
            }
            if (next == line.size() || line[next] != '(') {
                return false;
            }
            i = end;
        } else if (isDigit(c) || c == '.' || c == ',' || c == '/' || c == '+' || c == '-' || c == 'e' || c == 'E') {
            if (!append(std::string_view(&c, 1))) {
                return false;
            }
            ++i;
        } else {
            return false;
        }
    }
    close();
    return true;
}

// "3/4" as the decimal that is its exact value, "0.75", when it has one that is short
// enough to be certain of: whole numerator and denominator of at most 18 digits each, a
// denominator with no prime factors but 2 and 5 once the fraction is reduced.
bool fractionAsDecimal(std::string_view field, CorrectedLine& decimal) {
    const bool negative = !field.empty() && field[0] == '-';
    const std::string_view unsigned_ = !field.empty() && (field[0] == '-' || field[0] == '+') ? field.substr(1) : field;
    const std::size_t slash = unsigned_.find('/');
    const std::string_view top = unsigned_.substr(0, slash);
    const std::string_view bottom = unsigned_.substr(slash + 1);
    if (!allDigits(top) || !allDigits(bottom) || top.size() > 18 || bottom.size() > 18) {
        return false;
    }
    std::uint64_t n = 0;
    std::uint64_t d = 0;
    for (const char c : top) {
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    for (const char c : bottom) {
        d = d * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (d == 0) {
        return false;
    }
    std::uint64_t a = n;
    std::uint64_t b = d;
    while (b != 0) {
        const std::uint64_t r = a % b;
        a = b;
        b = r;
    }
    n /= a;
    d /= a;
    // n/d = n * (10^k / d) / 10^k, with 10^k / d whole once k covers the twos and the fives.
    int places = 0;
    std::uint64_t scale = 1;  // 10^places / d, built up as the factors of d are used
    std::uint64_t rest = d;
    int twos = 0;
    int fives = 0;
    while (rest % 2 == 0) {
        rest /= 2;
        ++twos;
    }
    while (rest % 5 == 0) {
        rest /= 5;
        ++fives;
    }
    if (rest != 1) {
        return false;
    }
    places = twos > fives ? twos : fives;
    for (int i = 0; i < places - twos; ++i) {
        scale *= 2;
    }
    for (int i = 0; i < places - fives; ++i) {
        scale *= 5;
    }
    constexpr std::uint64_t kLargest = 99'999'999'999'999'999;  // 17 digits, as the reader keeps
    if (places > 17 || (n != 0 && scale > kLargest / n)) {
        return false;
    }
    const std::uint64_t digits = n * scale;
    char text[24];
    std::size_t length = 0;
    std::uint64_t value = digits;
    do {
        text[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 || length <= static_cast<std::size_t>(places));
    decimal.clear();
    decimal.append(negative && n != 0 ? "-" : "");
    for (std::size_t i = length; i-- > 0;) {
        decimal.append(std::string_view(&text[i], 1));
        if (i == static_cast<std::size_t>(places) && places > 0) {
            decimal.append(".");
        }
    }
    return true;
}

// "1.000,5" as "1000.5", "1,5e3" as "1.5e3": one comma between digits, the points before it
// grouping thousands if there are any.
bool commaAsPoint(std::string_view field, CorrectedLine& decimal) {
    const std::size_t comma = field.find(',');
    const std::string_view before = field.substr(0, comma);
    const std::string_view after = field.substr(comma + 1);
    const std::string_view beforeDigits =
        !before.empty() && (before[0] == '-' || before[0] == '+') ? before.substr(1) : before;
    if (!(allDigits(beforeDigits) || groupedThousands(before)) || after.empty() || !isDigit(after[0])) {
        return false;
    }
    const AfterComma rest = afterComma(after.data(), after.size(), false);
    if (rest.digits.size() != after.size()) {
        return false;
    }
    decimal.clear();
    for (const char c : before) {
        decimal.append(c == '.' ? std::string_view() : std::string_view(&c, 1));
    }
    decimal.append(".");
    decimal.append(after);
    return readWhole(decimal.view());
}

// One field as the program reads it, or false where that is not certain.
bool correctField(std::string_view field, CorrectedLine& corrected) {
    std::size_t commas = 0;
    std::size_t slashes = 0;
    for (const char c : field) {
        commas += c == ',' ? 1 : 0;
        slashes += c == '/' ? 1 : 0;
    }
    if (commas + slashes > 1) {
        return false;
    }
    if (slashes == 1) {
        return fractionAsDecimal(field, corrected);
    }
    if (commas == 1) {
        return commaAsPoint(field, corrected);
    }
    corrected.clear();
    corrected.append(field);
    return readWhole(field);
}

}  // namespace

LineCorrections correctLine(std::string_view line, int numbersWanted) {
    LineCorrections corrections;
    Fields fields;
    if (!cutIntoFields(line, fields) || fields.count == 0 || fields.count > static_cast<std::size_t>(numbersWanted)) {
        return corrections;
    }
    CorrectedLine& joined = corrections.lines[0];
    for (std::size_t i = 0; i < fields.count; ++i) {
        CorrectedLine field;
        if (!correctField(fields.text[i].view(), field)) {
            return corrections;
        }
        joined.append(i == 0 ? "" : " ");
        joined.append(field.view());
    }
    if (joined.cut || joined.view() == line) {
        return corrections;
    }
    corrections.count = 1;
    // "1,5" alone: one and a half, or the point (1; 5), where a comma stands for the semicolon.
    const std::string_view only = fields.text[0].view();
    const std::size_t comma = only.find(',');
    if (fields.count == 1 && numbersWanted >= 2 && comma != std::string_view::npos &&
        only.find_first_of("./eE") == std::string_view::npos && allDigits(only.substr(comma + 1))) {
        CorrectedLine& pair = corrections.lines[1];
        pair.append(only.substr(0, comma));
        pair.append(" ");
        pair.append(only.substr(comma + 1));
        corrections.count = 2;
    }
    return corrections;
}
