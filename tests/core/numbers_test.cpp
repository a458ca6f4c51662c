/*
 * Table-driven tests for the conversions between code page text and numbers. textToInt's lenient
 * reading takes the leading integer after folding full-width forms and wraps modulo 2^32, while
 * textToIntIfFits reads the same way but returns nothing when the value does not fit.
 * parseWholeInt accepts only a whole 32-bit number and otherwise reports an error that quotes the
 * input. intToText, doubleToText and truncateToInt cover the opposite direction. Each table row
 * carries a name, and SCOPED_TRACE attaches it to any failure.
 */
#include "data/numbers.h"
#include "data/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace sg8 {
namespace {

// The wrap rows follow from keeping the low 32 bits: 4294967297 is 2^32 + 1, so it reads as 1.
// 2147483648 is 2^31, which lands on INT32_MIN. "+-3" reads 0 because only one sign may come
// before the digits.
TEST(TextToInt, ReadsTheLeadingIntegerAfterFullWidthFolding)
{
    struct Case {
        const char* name;
        std::string_view utf8;
        std::int32_t expected;
    } cases[] = {
        {"empty", "", 0},
        {"letters only", "abc", 0},
        {"fraction cut off", "12.7", 12},
        {"space, minus, digit, letter", " -5x", -5},
        {"full-width plus and digits after an ideographic space", "\u3000＋１２３", 123},
        {"full-width minus", "－４２", -42},
        {"Chinese character first", "甲12", 0},
        {"wraps modulo 2^32", "4294967297", 1},
        {"ten digits beyond int32", "2147483648", INT32_MIN},
        {"plus then minus", "+-3", 0},
        {"leading white space of every kind", "\t\n\v\f\r 7", 7},
        {"digits then text", "12abc", 12},
        {"full-width digits", "１２", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each input goes through Text::fromUtf8 first, so these rows also test the folding of
        // full-width characters that arrive as UTF-8.
        EXPECT_EQ(textToInt(Text::fromUtf8(c.utf8)), c.expected);
    }
}

TEST(TextToInt, DropsALeadByteAtTheEndAndFoldsTheOtherFullWidthForms)
{
    EXPECT_EQ(textToInt(Text("5\xA3")), 5);
    // A full-width form that folds to something other than a digit, sign or space ends the reading
    // before any digit, so the result is 0.
    EXPECT_EQ(textToInt(Text("\xA1\xAB" "1")), 0);        // "～" folds to "~": no digit
    EXPECT_EQ(textToInt(Text("\xA1\xA1\xA1\xA1-9")), -9);  // two ideographic spaces
}

// The strict reading of sg8gen set and import: a whole number within 32 bits or
// an error that quotes the value.
TEST(ParseWholeInt, TakesOnlyAWholeNumberThatFits)
{
    // These long inputs test how a refusal quotes its value. The quote is cut to a short start
    // followed by the byte count, and the cut falls on a whole character. For example, twenty
    // 3-byte characters make 60 bytes, which are quoted as ten characters plus "共 60 个字节".
    const std::string tenThousandDigits(10000, '9');
    const std::string tenThousandLetters(10000, 'x');
    std::string twentyChinese;
    for (int i = 0; i < 20; ++i) twentyChinese += "将";
    struct Case {
        const char* name;
        std::string_view utf8;
        std::optional<std::int32_t> expected;  // nothing: refused
        // The message only has to contain this substring, so a row checks just the part of the
        // message it cares about.
        const char* says;                      // part of the refusal
    } cases[] = {
        {"plain", "42", 42, ""},
        {"signs", "-7", -7, ""},
        {"plus", "+7", 7, ""},
        {"full-width digits", "１２", 12, ""},
        {"full-width minus and blanks around", "\u3000－１２ ", -12, ""},
        {"spaces around", "  12\t", 12, ""},
        {"leading zeros", "0000000000012", 12, ""},
        {"largest", "2147483647", INT32_MAX, ""},
        {"smallest", "-2147483648", INT32_MIN, ""},
        // Not a number at all.
        {"letters", "abc", std::nullopt, "\"abc\" 不是整数"},
        {"digits then letters", "12abc", std::nullopt, "\"12abc\" 不是整数"},
        {"empty", "", std::nullopt, "不是整数"},
        {"blank", "  ", std::nullopt, "不是整数"},
        {"sign alone", "-", std::nullopt, "不是整数"},
        {"fraction", "12.0", std::nullopt, "不是整数"},
        {"two numbers", "1 2", std::nullopt, "不是整数"},
        {"a character outside the code page", "1😀", std::nullopt, "\"1😀\" 不是整数"},
        // A number that doesn't fit in 32 bits.
        {"one past the largest", "2147483648", std::nullopt, "2147483648 超出 32 位整数的范围"},
        {"2^32 + 1", "4294967297", std::nullopt, "4294967297 超出"},
        {"one below the smallest", "-2147483649", std::nullopt, "-2147483649 超出"},
        {"twenty digits", "99999999999999999999", std::nullopt, "超出"},
        {"full-width, too large", "９９９９９９９９９９９", std::nullopt, "９９９９９９９９９９９ 超出"},
        // A long value is quoted by its start, cut at a whole character.
        {"ten thousand digits", tenThousandDigits, std::nullopt,
         "99999999999999999999999999999999…（共 10000 个字节） 超出"},
        {"ten thousand letters", tenThousandLetters, std::nullopt, "xx…（共 10000 个字节）\" 不是整数"},
        {"a long Chinese text", twentyChinese, std::nullopt, "\"将将将将将将将将将将…（共 60 个字节）\" 不是整数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::int32_t> read = parseWholeInt(c.utf8);
        // An ASSERT inside the loop ends the whole test at the first row whose success or failure
        // is wrong. The failure message includes the error text so the reason can be seen.
        ASSERT_EQ(read.ok(), c.expected.has_value()) << (read ? "" : read.error().message);
        if (read) {
            EXPECT_EQ(read.value(), *c.expected);
        } else {
            EXPECT_NE(read.error().message.find(c.says), std::string::npos) << read.error().message;
            // This bound shows that even a 10000-byte input gives a short message.
            EXPECT_LT(read.error().message.size(), 200u);
        }
        // The code page text reads the same where it can hold the value.
        const Text text = Text::fromUtf8(c.utf8);
        // A row is checked again as Text only when its UTF-8 survives the round trip through the
        // code page. A row whose character is outside the code page does not compare equal and is
        // skipped.
        if (textToUtf8(text).view() == c.utf8) {
            EXPECT_EQ(parseWholeInt(text).ok(), read.ok());
        }
    }
}

// The editor's number boxes: textToInt's lenient reading, but a number that
// doesn't fit is told instead of wrapped.
TEST(TextToIntIfFits, ReadsLikeTextToIntAndTellsWhatDoesNotFit)
{
    struct Case {
        const char* name;
        std::string_view utf8;
        std::optional<std::int32_t> expected;  // nothing: doesn't fit
    } cases[] = {
        {"empty", "", 0},
        {"letters only", "abc", 0},
        {"digits then text", "12abc", 12},
        {"full-width digits", "１２", 12},
        {"full-width minus", "－４２", -42},
        {"largest", "2147483647", INT32_MAX},
        {"smallest", "-2147483648", INT32_MIN},
        {"one past the largest", "2147483648", std::nullopt},
        {"one below the smallest", "-2147483649", std::nullopt},
        {"eleven digits", "99999999999", std::nullopt},
        {"too large, then text", "4294967297abc", std::nullopt},
        {"leading zeros", "000000000000001", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text text = Text::fromUtf8(c.utf8);
        EXPECT_EQ(textToIntIfFits(text), c.expected);
        // Where the value fits, the lenient reader must give the same result. Where it does not
        // fit, textToInt wraps instead; for "4294967297abc" it would give 1.
        if (c.expected) {
            EXPECT_EQ(textToInt(text), *c.expected);
        }
    }
}

TEST(IntToText, WritesPlainSignedDecimal)
{
    // INT32_MIN is the value whose negation overflows, and it must still print in full.
    EXPECT_EQ(intToText(INT32_MIN).bytes(), "-2147483648");
    EXPECT_EQ(intToText(0).bytes(), "0");
    EXPECT_EQ(intToText(1001).bytes(), "1001");
}

TEST(DoubleToText, WritesThirteenSignificantDigits)
{
    // The values are printed with 13 significant digits. 1/3 gives thirteen threes.
    // 9999999999999.5 rounds up to 10000000000000, which needs 14 digits in fixed form, so it
    // switches to the exponent form "1e+013". Likewise 0.0001 stays in fixed form while 0.00001 is
    // written with an exponent.
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {240.0, "240"},
        {2147483648.0, "2147483648"},                    // the largest int32 plus 1
        {-4294967296.0, "-4294967296"},                  // the smallest sum of two int32
        {4294967294.0, "4294967294"},
        {-5.0, "-5"},
        {0.5, "0.5"},
        {1.0 / 3.0, "0.3333333333333"},
        {1e13, "1e+013"},
        {123456789012345.0, "1.234567890123e+014"},
        {0.0001, "0.0001"},
        {0.00001, "1e-005"},
        {9999999999999.5, "1e+013"},                     // rounding carries into the exponent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(doubleToText(c.value).bytes(), c.expected);
    }
}

TEST(TruncateToInt, TruncatesTowardZeroAndKeepsTheLow32Bits)
{
    EXPECT_EQ(truncateToInt(2.9), 2);
    EXPECT_EQ(truncateToInt(-2.9), -2);
    // 2^31 truncates to a 64-bit value whose low 32 bits are the sign bit alone, which is
    // INT32_MIN. 2^32 + 1 keeps only its low 1.
    EXPECT_EQ(truncateToInt(2147483648.0), INT32_MIN);
    EXPECT_EQ(truncateToInt(4294967297.0), 1);
    EXPECT_EQ(truncateToInt(1e300), -1);  // clamps to INT64_MAX, whose low 32 bits are all ones
}

}  // namespace
}  // namespace sg8
