#!/bin/bash
# Writes data/collation_stroke_counts.cpp: the stroke count of each Chinese
# character of U+3400..U+4DBF and U+4E00..U+9FFF, as ICU's Traditional Chinese
# collation (zh-Hant, by strokes) groups them. The sort by strokes reads this
# table on every system, so that Linux and Windows give the same order (the
# Windows sort by strokes leaves Simplified characters out of stroke order).
# Run on Linux with ICU's development files (libicu-dev) installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/make.cpp" <<'EOF'
#include <unicode/alphaindex.h>
#include <unicode/coll.h>
#include <unicode/uniset.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// 64 digits that need no escape in a C++ string literal: value n is kDigits[n].
static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

int main()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::AlphabeticIndex index(icu::Locale("zh_Hant"), status);
    if (U_FAILURE(status)) return std::fprintf(stderr, "ICU: %s\n", u_errorName(status)), 1;
    // Characters the collation doesn't order by strokes come after all that it does, in the last bucket: 0.
    const icu::Collator* collator = icu::Collator::createInstance(icu::Locale("zh_Hant"), status);
    if (U_FAILURE(status)) return std::fprintf(stderr, "ICU: %s\n", u_errorName(status)), 1;
    icu::UnicodeSet* tailored = collator->getTailoredSet(status);
    // The buckets' labels are "1劃", "2劃"…: the stroke count of each bucket, 0 for the others.
    int strokesOf[256] = {};
    index.resetBucketIterator(status);
    for (int bucket = 0; index.nextBucket(status); ++bucket) {
        std::string label;
        index.getBucketLabel().toUTF8String(label);
        if (bucket < 256) strokesOf[bucket] = std::atoi(label.c_str());
    }
    std::printf("// Made by scripts/make-stroke-table.sh from ICU %s's zh-Hant collation: do not edit.\n", U_ICU_VERSION);
    std::printf("#include \"data/collation_strokes.h\"\n\nnamespace sg8 {\n\n");
    std::printf("// One digit per character from kStrokeTableFirst on, %d a line: its stroke count\n", 64);
    std::printf("// (0 to 9, A = 10, …, z = 61, + = 62, / = 63), 0 where ICU gives none.\n");
    std::printf("const char kStrokeTable[] =\n");
    for (UChar32 c = 0x3400; c <= 0x9FFF; c += 64) {
        std::printf("    \"");
        for (UChar32 d = c; d < c + 64 && d <= 0x9FFF; ++d) {
            int strokes = 0;
            if ((d <= 0x4DBF || d >= 0x4E00) && tailored->contains(d)) {
                const int bucket = index.getBucketIndex(icu::UnicodeString(d), status);
                strokes = bucket >= 0 && bucket < 256 ? strokesOf[bucket] : 0;
                if (strokes > 63) strokes = 63;
            }
            std::putchar(kDigits[strokes]);
        }
        std::printf("\"  // U+%04X\n", static_cast<unsigned>(c));
    }
    std::printf("    ;\n\n}  // namespace sg8\n");
    return U_FAILURE(status) ? 1 : 0;
}
EOF
g++ -std=c++20 -O1 "$work/make.cpp" -o "$work/make" $(pkg-config --cflags --libs icu-i18n icu-uc)
"$work/make" >"$work/table.cpp"
mv "$work/table.cpp" "$root/data/collation_stroke_counts.cpp"
