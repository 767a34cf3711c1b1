/*
 * Compares the number writing and reading in host and host::portable with std::to_chars and
 * std::from_chars, which serve as the reference. Written text must match character for character,
 * and reading must accept the same texts, give the same values and leave the target alone on
 * refusal. Fixed tables cover the known hard cases; powers of two and random bit patterns cover
 * the rest of the range.
 */
#include "host/NumberText.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// Without a format, to_chars writes the shortest text that reads back as the same value. It adds
// no terminator, so the string is built from the returned end. The longest double, such as
// -1.7976931348623157e+308, takes 24 characters, well within the buffer.
template <class F>
std::string standardText(F value) {
    char text[48];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

template <class F>
std::string shortest(F value) {
    std::string out = "x";  // appended to, not overwritten
    host::appendShortest(out, value);
    return out.substr(1);
}

template <class F>
std::string portableShortest(F value) {
    std::string out = "x";
    host::portable::appendShortest(out, value);
    return out.substr(1);
}

// Bits for numbers, so that -0 differs from 0; any NaN of the same sign for NaNs.
template <class F>
bool same(F a, F b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Must return void, as ASSERT macros need. A failed one leaves this helper but not the caller's
// loop, so the values after it are still tried.
template <class F>
void expectPortableMatchesStandard(F value) {
    const std::string text = standardText(value);
    ASSERT_EQ(portableShortest(value), text) << std::hexfloat << value;
    if constexpr (std::is_same_v<F, double>) {  // a float's text read as a double may round twice
        double back = 0;
        ASSERT_TRUE(host::portable::parseNumber(text, back)) << text;
        ASSERT_TRUE(same(back, value)) << text;
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The shorter of fixed and scientific wins, and fixed wins a tie: 100000 has six characters
// against five for 1e+05, while 1200000 and 1.2e+06 both have seven.
TEST(NumberTextTest, HardValuesAreWrittenAsTheStandardLibraryWritesThem) {
    // clang-format off
    const struct { double value; const char* text; } kDoubles[] = {
        {0.0, "0"}, {-0.0, "-0"}, {1, "1"}, {0.1, "0.1"}, {100, "100"}, {0.001, "0.001"},
        {1e5, "1e+05"}, {1200000, "1200000"},               // shorter scientific; fixed on a tie
        {1e-4, "1e-04"}, {0.000123, "0.000123"}, {1e-5, "1e-05"}, {1e-7, "1e-07"}, {-1.5e-7, "-1.5e-07"},
        {1e21, "1e+21"}, {4.35e21, "4.35e+21"}, {1e300, "1e+300"},
        {123456789012345680000.0, "123456789012345683968"},  // a whole number with all its digits
        {9007199254740993.0, "9007199254740992"},
        {5e-324, "5e-324"}, {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {kInf, "inf"}, {-kInf, "-inf"}, {kNan, "nan"}, {-kNan, "-nan"},
    };
    // A float has 24 significant bits, so 16777217, which is 2^24 + 1, already becomes 16777216
    // when compiled.
    const struct { float value; const char* text; } kFloats[] = {
        {0.3f, "0.3"}, {-0.0f, "-0"}, {16777216.f, "16777216"}, {16777217.f, "16777216"},
        {123456792.f, "123456792"}, {1e10f, "1e+10"}, {1e-4f, "1e-04"}, {-1.5e-7f, "-1.5e-07"},
        {1e-45f, "1e-45"}, {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"}, {static_cast<float>(kInf), "inf"},
    };
    // clang-format on
    for (const auto& [value, text] : kDoubles) {
        EXPECT_EQ(shortest(value), text);
        EXPECT_EQ(portableShortest(value), text);
    }
    for (const auto& [value, text] : kFloats) {
        EXPECT_EQ(shortest(value), text);
        EXPECT_EQ(portableShortest(value), text);
    }
}

// Where the numbers that read back reach less far below the value than above it.
TEST(NumberTextTest, EveryPowerOfTwoIsWrittenAsTheStandardLibraryWritesIt) {
    // From the smallest subnormal, 2^-1074, to the largest power of two a double holds. These are
    // negative and the floats below positive, so both signs are covered.
    for (int e = -1074; e <= 1023; ++e) expectPortableMatchesStandard(-std::ldexp(1.0, e));
    for (int e = -149; e <= 127; ++e) expectPortableMatchesStandard(std::ldexp(1.0f, e));
}

TEST(NumberTextTest, RandomBitPatternsAreWrittenAndReadAsTheStandardLibraryDoes) {
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937_64 bits(20240611);
    constexpr int kCount = 4000;
    constexpr std::uint64_t kMantissa64 = (std::uint64_t{1} << 52) - 1;
    constexpr std::uint32_t kMantissa32 = (1u << 23) - 1;
    for (int i = 0; i < kCount; ++i) {
        const std::uint64_t any = bits();
        // Any pattern may come up here, including subnormals, infinities and NaNs.
        expectPortableMatchesStandard(std::bit_cast<double>(any));
        expectPortableMatchesStandard(std::bit_cast<float>(static_cast<std::uint32_t>(any >> 32)));
        // Between 2^-30 and 2^80, where fixed and scientific take turns and whole numbers outgrow their digits.
        const std::uint64_t exponent = bits() % 111;
        // The mask drops sign and exponent, and the shift applies to the whole sum. An exponent of
        // 0 gives the biased 993, which is 2^-30, and 110 gives 1103, which is 2^80.
        expectPortableMatchesStandard(std::bit_cast<double>((any & kMantissa64) | (exponent + 1023 - 30) << 52));
        expectPortableMatchesStandard(std::bit_cast<float>((static_cast<std::uint32_t>(any) & kMantissa32) |
                                                           static_cast<std::uint32_t>(exponent + 127 - 30) << 23));
    }
}

TEST(NumberTextTest, TextsAreReadAsFromCharsReadsThemWhole) {
    // Some pairs sit on either side of a limit: 2.5e-324 rounds up to the smallest subnormal,
    // while 2.4e-324 rounds to zero and is refused. Likewise 1.7976931348623158e308 still rounds
    // to the largest double, but 1.8e308 overflows.
    const std::vector<std::string_view> kTexts = {
        // Read:
        "0", "-0", "1", "-1.5", ".5", "1.", "00012", "1e5", "1E-5", "1e+05", "-0.0e0", "0e999", "1e-310", "2.5e-324",
        "1.7976931348623158e308", "0.1000000000000000055511151231257827021181583404541015625", "inf", "-Infinity",
        "NaN", "-nan", "nan()", "NAN(a_1)",
        // Either side of where digits and a power of ten are both exact doubles (2^53, 10^22):
        "9007199254740992", "9007199254740993", "-90071992547409.93", "1e22", "1e23", "0.5e-22", "4.35",
        "123456789e-22", "89255.0e-22", "0.00000000000000000000000000000001",
        // Refused:
        "", "1x", " 1", "1 ", "+1", "-", ".", "e5", ".e5", "1e", "1e+", "1e-", "0x10", "1,5", "1_0", "--1", "+inf",
        "infin", "nan(", "nan(-)", "1.8e308", "-1e400", "1e-400", "2.4e-324", "1e99999999999999999999"};
    for (const std::string_view text : kTexts) {
        constexpr double kUntouched = -7.25;
        double expected = kUntouched;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        // from_chars is content with a valid beginning: for "1x" it reads 1 and stops at the x.
        // The text counts as accepted only when the end is reached too.
        const bool accepted = error == std::errc{} && end == text.data() + text.size();
        // Undoes the 1 that from_chars stored for a text like "1x", since the parsers under test
        // must not touch the value when they refuse.
        if (!accepted) expected = kUntouched;
        for (const auto parse : {&host::parseNumber, &host::portable::parseNumber}) {
            double value = kUntouched;
            EXPECT_EQ(parse(text, value), accepted) << '"' << text << '"';
            EXPECT_TRUE(same(value, expected)) << '"' << text << "\" read as " << value;
        }
    }
}

}  // namespace
