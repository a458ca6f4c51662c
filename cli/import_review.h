#pragma once

#include "data/general.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8::cli {

/// What an import changes in a save file, general by general in file order.
struct ImportReview {
    std::size_t generalsChanged = 0;  ///< generals in both whose fields differ
    std::size_t fieldsChanged = 0;
    std::size_t added = 0;    ///< generals beyond the end of the old list
    std::size_t removed = 0;  ///< generals of the old list beyond the end of the new one
    bool trailerChanged = false;
    std::string lines;  ///< each change as `sg8gen diff` prints it, when asked for
    /// A text that changed the way a spreadsheet rewrites one, naming general and field.
    std::vector<std::string> warnings;

    /// "改动了 2 名武将的 3 个字段，新增 1 名": the counts in words.
    std::string summary() const;
};

/// Compares the generals an import brings with those the file holds.
ImportReview reviewImport(const GeneralList& before, std::int32_t beforeTrailer, const GeneralList& after,
                          std::int32_t afterTrailer, bool withLines);

/// How a spreadsheet seems to have rewritten text `before` as `after` ("开头的 0
/// 被去掉了", "被改写成了科学计数法", "换行符变了"), or nothing when it doesn't.
std::optional<std::string> spreadsheetRewrite(std::string_view before, std::string_view after);

}  // namespace sg8::cli
