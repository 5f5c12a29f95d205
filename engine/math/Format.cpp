/*
 * Converts numbers to text and back on top of std::to_chars and std::from_chars, which ignore the
 * locale. FormatFixed writes out the exact decimal expansion and rounds it as a digit string,
 * while both FormatShortest overloads share one template that lays out the shortest round-trip
 * digits. Parsing trims the text and checks its whole shape before converting, and the output
 * argument is written only on success.
 */
#include "engine/math/Format.h"

#include "engine/base/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// A double has at most 1074 fraction digits, so this cap cuts off nothing but padding zeros.
constexpr int kMaxDecimals = 1100;

// The sign of a NaN is dropped.
std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value > 0.0 ? "Infinity" : "-Infinity";
}

// Number of digits after the point in the exact decimal expansion of `magnitude` (0..1074): a double is
// m * 2^e with m odd, and 2^-k needs exactly k decimals.
int ExactFractionDigits(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    // Starts from the subnormal case, which has no hidden leading bit; normal numbers add that bit
    // and take their exponent from the biased field.
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    if (mantissa == 0) {
        return 0;
    }
    // Dropping the mantissa's trailing zero bits makes it odd. 0.75 becomes 3 * 2^-2 and so needs
    // 2 decimals; a result of zero or above means a whole number.
    exponent += std::countr_zero(mantissa);
    return exponent < 0 ? -exponent : 0;
}

// Adds one unit in the last place of a string of decimal digits; returns true when it grew a digit.
bool IncrementDigits(std::string& digits) {
    // Carries from the right: "129" stops at "130", while "999" turns to "000" and gains a leading
    // 1.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

template <class T>
std::string Shortest(T value, int plainExponentLimit) {
    if (!std::isfinite(value)) {
        return NonFinite(static_cast<double>(value));
    }
    if (value == 0) {
        // Zero returns early, keeping its sign.
        return std::signbit(value) ? "-0" : "0";
    }
    // Shortest round-trip digits as "[-]d[.ddd]e[+-]xx", then laid out in the general form.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const bool negative = text.front() == '-';
    const std::size_t ePos = text.find('e');
    std::string digits;
    // Only the digits are collected; the exponent alone now says where the point goes, so 12.5 is
    // "125" with exponent 1.
    for (char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(ePos + 1);
    // from_chars does not accept a leading '+', so it is skipped.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    std::string out = negative ? "-" : "";
    // Scientific form starts at the caller's limit and below 0.0001: 0.0001 stays plain, 0.00001
    // becomes "1E-05".
    if (exponent >= plainExponentLimit || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent is padded to at least two digits.
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        // 0.0012 has digits "12" and exponent -3, so two zeros follow the point.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // 1500 has digits "15" and exponent 3: four integer digits, two of them filled with zeros
    // below.
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        out += digits;
        out.append(integerDigits - digits.size(), '0');
        return out;
    }
    out.append(digits, 0, integerDigits);
    out += '.';
    out.append(digits, integerDigits);
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Checks digits [. digits] [e [sign] digits] (at least one mantissa digit) and, for the out-of-range
// case, works out the decimal exponent of the leading non-zero digit (saturated).
bool ScanDecimal(std::string_view body, long long& leadingExponent) {
    std::size_t i = 0;
    long long integerDigits = 0;
    long long firstNonZero = -1; // position among all mantissa digits
    long long mantissaDigits = 0;
    while (i < body.size() && IsDigit(body[i])) {
        if (firstNonZero < 0 && body[i] != '0') {
            firstNonZero = mantissaDigits;
        }
        ++integerDigits;
        ++mantissaDigits;
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            if (firstNonZero < 0 && body[i] != '0') {
                firstNonZero = mantissaDigits;
            }
            ++mantissaDigits;
            ++i;
        }
    }
    // "5." and ".5" pass, a lone "." does not.
    if (mantissaDigits == 0) {
        return false;
    }
    long long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            negativeExponent = body[i] == '-';
            ++i;
        }
        if (i == body.size() || !IsDigit(body[i])) {
            return false;
        }
        while (i < body.size() && IsDigit(body[i])) {
            // Capped so that an absurdly long exponent cannot overflow; its sign and rough size
            // are all the caller needs.
            exponent = std::min(exponent * 10 + (body[i] - '0'), 1000000000LL);
            ++i;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (i != body.size()) {
        return false;
    }
    // "250" gives 3 - 0 - 1 = 2, and "0.005" gives 1 - 3 - 1 = -3. An all-zero mantissa reports 0
    // whatever its exponent.
    leadingExponent = firstNonZero < 0 ? 0 : integerDigits - firstNonZero - 1 + exponent;
    return true;
}

template <class T>
bool ParseReal(std::string_view text, T& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        // The sign is taken off by hand because from_chars rejects '+'. A second sign, as in
        // "+-5", then fails the scan.
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, "infinity")) {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "nan")) {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    long long leadingExponent = 0;
    // Scanning first keeps out forms from_chars would take by itself, such as "inf".
    if (!ScanDecimal(text, leadingExponent)) {
        return false;
    }
    T value{};
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same error and leaves value
        // untouched, so the exponent decides: "1e999" becomes infinity, "1e-999" zero.
        value = leadingExponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    // Negating at the end keeps the sign of zero, so "-0" parses as negative zero.
    out = negative ? -value : value;
    return true;
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // The sign bit is read before rounding, so -0.001 with 2 decimals gives "-0.00".
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // The exact decimal expansion (no rounding yet): at most 309 integer and 1074 fraction digits.
    std::array<char, 1400> buffer{};
    // Asking for every digit keeps to_chars from rounding, so the tie rule below sees the stored
    // value: 0.125 gives "0.13" at 2 decimals, but 2.675, stored slightly below that, gives
    // "2.67".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, ExactFractionDigits(magnitude));
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t point = text.find('.');
    std::string integerPart(text.substr(0, point));
    std::string fractionPart(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));

    const auto kept = static_cast<std::size_t>(decimals);
    if (fractionPart.size() > kept) {
        // Half away from zero on the exact value: the first dropped digit decides.
        const bool roundUp = fractionPart[kept] >= '5';
        fractionPart.resize(kept);
        if (roundUp) {
            // Both parts are joined so a carry can cross the point: 9.996 at 2 decimals goes from
            // "999" to "1000", then splits into "10" and "00". The split counts from the right
            // because the string may have grown.
            std::string all = integerPart + fractionPart;
            IncrementDigits(all);
            integerPart = all.substr(0, all.size() - kept);
            fractionPart = all.substr(all.size() - kept);
        }
    } else {
        fractionPart.append(kept - fractionPart.size(), '0');
    }

    std::string out;
    out.reserve(integerPart.size() + fractionPart.size() + 2);
    if (negative) {
        out += '-';
    }
    out += integerPart;
    if (decimals > 0) {
        out += '.';
        out += fractionPart;
    }
    return out;
}

std::string FormatShortest(float value) {
    // The limit is the first exponent written in scientific form: 1e8f gives "100000000", 1e9f
    // gives "1E+09".
    return Shortest(value, 9);
}

std::string FormatShortest(double value) {
    return Shortest(value, 17);
}

std::string FormatInt(std::int64_t value) {
    // The longest value, the minimum with its sign, takes 20 characters.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

bool ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // Checking the digits after one optional sign rejects "", "-", "+-5" and "1.5".
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return false;
    }
    // from_chars reads a leading '-' itself (so INT_MIN fits) but not a '+'.
    const std::string_view number = !text.empty() && text.front() == '-' ? text : digits;
    int value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits that do not fit an int, such as "2147483648", fail here instead of saturating as
    // ParseFloat does.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        return false;
    }
    out = value;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    // The type of out picks the precision and range: "1e39" is infinity as a float but finite as a
    // double.
    return ParseReal(text, out);
}

bool ParseFloat(std::string_view text, double& out) {
    return ParseReal(text, out);
}

} // namespace engine
