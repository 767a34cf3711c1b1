#include "host/NumberText.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <version>

namespace host {

namespace portable {

namespace {

float readBack(const char* text, float) { return std::strtof(text, nullptr); }
double readBack(const char* text, double) { return std::strtod(text, nullptr); }

// Written as digits and an exponent with no decimal point, so no locale changes how it reads.
template <class F>
bool readsBackAs(std::uint64_t mantissa, int exponent, F value) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), exponent);
    return readBack(text, value) == value;
}

void appendLaidOut(std::string& out, std::string digits, int exponent, double magnitude) {
    digits.erase(digits.find_last_not_of('0') + 1);
    const int n = static_cast<int>(digits.size());
    const int scientificLength = n + (n > 1) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
    const int fixedLength = exponent < 0 ? n + 1 - exponent : std::max(exponent + 1, n + (n > exponent + 1));
    if (fixedLength > scientificLength) {
        out += digits[0];
        if (n > 1) out.append(".").append(digits, 1);
        out += exponent < 0 ? "e-" : "e+";
        if (std::abs(exponent) < 10) out += '0';
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    } else if (exponent + 1 < n) {
        const auto point = static_cast<std::size_t>(exponent + 1);
        out.append(digits, 0, point).append(".").append(digits, point);
    } else {
        // A whole number is written with every digit of its exact value, as printf's %.0f does,
        // not with the shortest digits padded with zeros.
        char text[48];
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        out += text;
    }
}

template <class F>
void appendShortestOf(std::string& out, F value) {
    if (std::signbit(value)) out += '-';
    const char* special = std::isnan(value) ? "nan" : std::isinf(value) ? "inf" : value == 0 ? "0" : nullptr;
    if (special) {
        out += special;
        return;
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    const F target = static_cast<F>(magnitude);
    constexpr int kMostDigits = std::numeric_limits<F>::max_digits10;
    // The nearest decimal of each length, or one next to it: at a power of two the numbers that
    // read back reach less far below the value than above it, so the nearest may miss.
    for (int precision = 1; precision <= kMostDigits; ++precision) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
        std::uint64_t nearest = 0;
        const char* c = text;
        for (; *c != 'e'; ++c)
            if (*c >= '0' && *c <= '9') nearest = nearest * 10 + static_cast<std::uint64_t>(*c - '0');
        const int last = std::atoi(c + 1) - (precision - 1);
        for (const std::uint64_t mantissa : {nearest, nearest - 1, nearest + 1}) {
            if (precision == kMostDigits || readsBackAs(mantissa, last, target)) {
                const std::string digits = std::to_string(mantissa);
                return appendLaidOut(out, digits, last + static_cast<int>(digits.size()) - 1, magnitude);
            }
        }
    }
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

bool isNanText(std::string_view text) {
    if (text.size() < 3 || !equalsIgnoringCase(text.substr(0, 3), "nan")) return false;
    if (text.size() == 3) return true;
    if (text[3] != '(' || text.back() != ')') return false;
    return std::all_of(text.begin() + 4, text.end() - 1, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits times 10^power without strtod (slow in the browser's libc, and most texts are short)
// where that is exact: digits making a whole number of at most 2^53 and a power of ten of at most
// 10^22 are both doubles, so the one multiplication or division rounds once, as strtod would.
std::optional<double> exactly(std::string_view whole, std::string_view fraction, long long power) {
    constexpr std::uint64_t kLargestExact = std::uint64_t{1} << 53;
    static constexpr std::array<double, 23> kPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t digits = 0;
    for (const std::string_view part : {whole, fraction})
        for (const char c : part) {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (digits > kLargestExact) return std::nullopt;
        }
    if (digits == 0) return 0.0;
    constexpr auto kMostPower = static_cast<long long>(kPowersOfTen.size()) - 1;
    if (power < -kMostPower || power > kMostPower) return std::nullopt;
    const auto d = static_cast<double>(digits);
    return power < 0 ? d / kPowersOfTen[static_cast<std::size_t>(-power)]
                     : d * kPowersOfTen[static_cast<std::size_t>(power)];
}

}  // namespace

void appendShortest(std::string& out, double value) { appendShortestOf(out, value); }
void appendShortest(std::string& out, float value) { appendShortestOf(out, value); }

bool parseNumber(std::string_view text, double& value) {
    const bool negative = text.starts_with('-');
    const std::string_view rest = text.substr(negative);
    const double sign = negative ? -1.0 : 1.0;
    if (equalsIgnoringCase(rest, "inf") || equalsIgnoringCase(rest, "infinity")) {
        value = sign * std::numeric_limits<double>::infinity();
        return true;
    }
    if (isNanText(rest)) {
        value = std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
        return true;
    }
    std::size_t i = 0;
    while (i < rest.size() && isDigit(rest[i])) ++i;
    const std::string_view whole = rest.substr(0, i);
    std::string_view fraction;
    if (i < rest.size() && rest[i] == '.') {
        const std::size_t from = ++i;
        while (i < rest.size() && isDigit(rest[i])) ++i;
        fraction = rest.substr(from, i - from);
    }
    if (whole.empty() && fraction.empty()) return false;  // not one digit
    long long exponent = 0;
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        ++i;
        const bool down = i < rest.size() && rest[i] == '-';
        if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) ++i;
        if (i == rest.size()) return false;
        // Far past any double's range already, and far from overflowing.
        constexpr long long kExponentCap = 1'000'000'000;
        for (; i < rest.size() && isDigit(rest[i]); ++i)
            exponent = std::min(exponent * 10 + (rest[i] - '0'), kExponentCap);
        if (down) exponent = -exponent;
    }
    if (i != rest.size()) return false;
    const long long power = exponent - static_cast<long long>(fraction.size());
    if (const auto exact = exactly(whole, fraction, power)) {
        value = sign * *exact;
        return true;
    }
    // Rewritten as digits and an exponent with no decimal point, so no locale changes how it reads.
    std::string number(negative ? "-" : "");
    number.append(whole).append(fraction) += 'e' + std::to_string(power);
    const bool nonzero = number.find_first_of("123456789") != std::string::npos;
    const double parsed = std::strtod(number.c_str(), nullptr);
    if (std::isinf(parsed) || (parsed == 0 && nonzero)) return false;
    value = parsed;
    return true;
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

namespace {
template <class F>
void appendWithCharconv(std::string& out, F value) {
    char text[48];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}
}  // namespace

void appendShortest(std::string& out, double value) { appendWithCharconv(out, value); }
void appendShortest(std::string& out, float value) { appendWithCharconv(out, value); }

bool parseNumber(std::string_view text, double& value) {
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

#else

void appendShortest(std::string& out, double value) { portable::appendShortest(out, value); }
void appendShortest(std::string& out, float value) { portable::appendShortest(out, value); }
bool parseNumber(std::string_view text, double& value) { return portable::parseNumber(text, value); }

#endif

}  // namespace host
