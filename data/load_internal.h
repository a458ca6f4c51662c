#pragma once

// Shared by the readers of the loader; not for use outside data/.

#include "data/error.h"
#include "data/general.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

/// A format error that names the general and the byte offset where they apply.
/// "第 <n> 名武将：<message>": a message about the general at 1-based place `general`.
std::string inGeneralText(int general, const std::string& message);

Error formatError(std::string message, std::optional<std::int64_t> offset = std::nullopt,
                  std::optional<int> general = std::nullopt);

/// What the two whole-file readers note besides the generals, for warnings and the verdict.
struct Findings {
    std::size_t leadingBytes = 0;       // bytes before the first value
    std::size_t ignoredValues = 0;      // values between the last general and the trailing value
    std::vector<int> olderLayout;       // generals with two texts after portraitId
    std::vector<std::string> idWarnings;
    bool ranPastStart = false;          // given only the file's start, the reader needed more
};

/// Notes a general whose two ids differ.
void noteIds(Findings& findings, int general, std::int32_t first, std::int32_t second);

/// The generals and trailing value a whole-file reader found.
struct Parsed {
    GeneralList generals;
    std::int32_t trailerValue = 0;
};

/// The value reader (value_reader.cpp): walks the values by their kinds and lengths.
/// Given `wholeSize`, `bytes` are only the start of a file of that size: the reader
/// then keeps no generals and checks every length against the whole file, so that
/// an error it finds within the start is the very error it would find reading the
/// whole file, unless it sets findings.ranPastStart (it needed more).
Result<Parsed> readByKinds(std::string_view bytes, Findings& findings,
                           std::optional<std::uint64_t> wholeSize = std::nullopt);

/// The fallback (cutting_rules_reader.cpp): cuts the file at its FF 22 seams.
Result<Parsed> readByCuttingRules(std::string_view bytes, Findings& findings);

/// How many FF 22 seams a file that begins with `start` must hold in all for the
/// cutting rules to read it, told by its first two segments: kNoSeamsWillDo when
/// those already refuse it, nothing when `start` doesn't hold them whole.
inline constexpr std::uint64_t kNoSeamsWillDo = UINT64_MAX;
std::optional<std::uint64_t> seamsTheCuttingRulesNeed(std::string_view start);

}  // namespace sg8
