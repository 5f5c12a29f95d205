#pragma once
// Invariant-culture number text: '.' as decimal point, no grouping, no locale anywhere.
// Non-finite values print as "NaN", "Infinity" and "-Infinity".

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Fixed-point text with `decimals` digits after the point (the "F1" form for 1), e.g. 12.34 -> "12.3",
/// -7 -> "-7.0". Rounds the exact binary value half away from zero: 0.15 (really 0.1499999...) -> "0.1",
/// 0.25 (exactly half) -> "0.3". A negative value keeps its sign even when it rounds to zero
/// (-0.04 -> "-0.0"). `decimals` is clamped to 0..1100; 0 prints no point.
std::string FormatFixed(double value, int decimals);

/// Shortest text that reads back to the same float, in the general form: plain digits while the decimal
/// exponent is in -5 < e < 9, otherwise "d.dddE+XX" / "E-XX" with at least two exponent digits
/// (1E+10, 1E-05, 0.0001, 123456790, 3.5, -0). The upper bound 9 (17 for double) is the digit count that
/// always round-trips, so a number switches to the exponent form only once plain digits would need more.
std::string FormatShortest(float value);
/// As above for double; plain digits while -5 < e < 17.
std::string FormatShortest(double value);

/// Decimal digits with a leading '-' for negatives.
std::string FormatInt(std::int64_t value);

/// Whole decimal number with optional sign and white space around it; false on anything else or when
/// it does not fit an int (`out` is then unchanged).
bool ParseInt(std::string_view text, int& out);
/// Real number: white space, optional sign, digits with an optional '.', optional exponent (e or E,
/// optional sign, digits); or "Infinity", "-Infinity", "NaN" (any letter case). Values beyond the range
/// become +-Infinity, values too small become (signed) zero. False on anything else (`out` unchanged).
bool ParseFloat(std::string_view text, float& out);
/// As above, for double.
bool ParseFloat(std::string_view text, double& out);

} // namespace engine
