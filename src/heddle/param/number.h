// Decimal number text in both directions, independent of the process locale.
#pragma once

#include <string>
#include <string_view>

#include "heddle/core/error.h"

namespace heddle::param {

// Reads the whole text as a float64: an optional sign, digits with an optional point and
// exponent, or "inf"/"infinity" (optionally signed) and "nan", letters in any case. Nothing
// else is accepted, not even surrounding blanks. Overflow is an error; underflow gives zero.
Result<double> ParseNumber(std::string_view text);

// A typed value split into its leading number (a sign, digits, a point or comma and digits) and
// the trimmed rest; no number, and the whole trimmed text as the rest, when it starts with none.
struct NumberAndRest {
  std::string number;
  std::string rest;
};
NumberAndRest SplitNumber(std::string_view text);

// Fixed-point text with the given number of decimals, halves rounded away from zero
// (0.125 with two decimals is "0.13"); "NaN", "+Inf", "-Inf" for the non-finite values.
std::string FormatFixed(double v, int decimals);

}  // namespace heddle::param
