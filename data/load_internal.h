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
};

/// Notes a general whose two ids differ.
void noteIds(Findings& findings, int general, std::int32_t first, std::int32_t second);

/// The generals and trailing value a whole-file reader found.
struct Parsed {
    GeneralList generals;
    std::int32_t trailerValue = 0;
};

/// The value reader (value_reader.cpp): walks the values by their kinds and lengths.
Result<Parsed> readByKinds(std::string_view bytes, Findings& findings);

/// The fallback (cutting_rules_reader.cpp): cuts the file at its FF 22 seams.
Result<Parsed> readByCuttingRules(std::string_view bytes, Findings& findings);

}  // namespace sg8
