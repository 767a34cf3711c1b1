#pragma once
// Numbers as text the way std::to_chars and std::from_chars write and read them, also where the
// standard library has only their integer overloads (libc++ 14 in the browser build).

#include <string>
#include <string_view>

namespace host {

// The shortest text that reads back to the same value: fixed or scientific, whichever is shorter
// (fixed on a tie), "1e+20" and "1.5e-07" with at least two exponent digits, "-0", "inf", "nan".
void appendShortest(std::string& out, double value);
void appendShortest(std::string& out, float value);

// The whole of `text` as a decimal number as std::from_chars reads it (no '+', no spaces, no hex;
// "inf", "infinity" and "nan" in any case). False for anything else or a number out of range,
// and `value` is left as it was.
bool parseNumber(std::string_view text, double& value);

// The same on snprintf and strtod alone: what the calls above use where <charconv> lacks them,
// public so that desktop tests can hold it to the standard library's.
namespace portable {
void appendShortest(std::string& out, double value);
void appendShortest(std::string& out, float value);
bool parseNumber(std::string_view text, double& value);
}  // namespace portable

}  // namespace host
