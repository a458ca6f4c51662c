/*
 * Builds stroke-order sort keys that are the same on every system. strokeSortKey decodes the UTF-8
 * one sequence at a time and sorts each character into one of three groups: Chinese characters the
 * table counts, Chinese characters it doesn't, and everything else. It writes five bytes per
 * character. strokeCount reads one digit of kStrokeTable for a character in the table's range.
 */
#include "data/collation_strokes.h"

#include "data/utf8_sequence.h"

namespace sg8 {
namespace {

int digitValue(char digit)
{
    // The digits run 0-9 for 0 to 9, A-Z for 10 to 35 and a-z for 36 to 61. '+' is 62 and any
    // other character is 63; for example, 'C' gives 12.
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'Z') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'z') return digit - 'a' + 36;
    return digit == '+' ? 62 : 63;
}

bool isChineseCharacter(char32_t c)
{
    // These ranges decide which code points count as Chinese characters for grouping.
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

/// The code point of the UTF-8 sequence of `length` bytes at `at`.
char32_t codePointAt(std::string_view utf8, std::size_t at, std::size_t length)
{
    // Bytes are read as unsigned, so bytes of 0x80 and above don't sign-extend.
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[at + i])); };
    switch (length) {
    case 1: return byte(0);
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    // Any length other than 1 to 3 is decoded as a four-byte sequence; the length comes from
    // utf8SequenceLength.
    default: return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

}  // namespace

int strokeCount(char32_t c)
{
    // Outside the table's range the count is 0, so Chinese characters there fall into group 2.
    if (c < kStrokeTableFirst || c > kStrokeTableLast) return 0;
    return digitValue(kStrokeTable[c - kStrokeTableFirst]);
}

std::string strokeSortKey(std::string_view utf8)
{
    // Five bytes a character, so that comparing keys byte by byte compares the
    // texts character by character: its group, its stroke count, its code point.
    std::string key;
    key.reserve(utf8.size() * 2);
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = utf8SequenceLength(utf8, at);
        // A byte that starts no valid sequence counts as U+FFFD, and decoding resumes at the next
        // byte.
        char32_t c = length == 0 ? U'\uFFFD' : codePointAt(utf8, at, length);
        at += length == 0 ? 1 : length;
        // Group 1 sorts first: Chinese characters with a stroke count. Group 2 holds Chinese
        // characters without one, and group 3 holds everything else.
        unsigned char group = 3;
        unsigned char strokes = 0;
        if (isChineseCharacter(c)) {
            strokes = static_cast<unsigned char>(strokeCount(c));
            group = strokes > 0 ? 1 : 2;
        } else if (c >= 'A' && c <= 'Z') {
            // Only ASCII capitals are folded, so "A" and "a" give the same key bytes.
            c += 'a' - 'A';
        }
        key += static_cast<char>(group);
        key += static_cast<char>(strokes);
        // The code point takes three bytes, high byte first, which holds up to U+10FFFF. For
        // example, U+4E2D with a table digit of 4 gives 01 04 00 4E 2D.
        key += static_cast<char>((c >> 16) & 0xFF);
        key += static_cast<char>((c >> 8) & 0xFF);
        key += static_cast<char>(c & 0xFF);
    }
    return key;
}

}  // namespace sg8
