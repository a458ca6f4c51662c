#pragma once

#include "cli/exchange.h"
#include "data/general.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

/// Compares the generals an import brings with those the file holds as they
/// come: each takes the place of the general at its position in `generals` (the
/// file's list, which so becomes the imported one), and what changed is noted on
/// the way, so that the old list is never held beside the new one.
class ImportReviewer final : public GeneralSink {
public:
    /// `expected`: at most how many generals may come, the room made for them at
    /// once (growing the list would hold it twice for a moment). `reload` gives the
    /// file's list again, for a reader that starts over.
    ImportReviewer(GeneralList& generals, bool withLines, std::size_t expected, std::function<GeneralList()> reload);

    void take(CustomGeneral& general) override;
    void restart() override;
    /// The generals taken so far.
    std::size_t count() const { return count_; }
    /// Once every general is taken: the old generals beyond the new ones are dropped, and the review is whole.
    ImportReview finish(std::int32_t beforeTrailer, std::int32_t afterTrailer);

private:
    void note(std::size_t i, const CustomGeneral& old, const CustomGeneral& now);

    GeneralList& generals_;
    std::size_t before_;  // generals the file holds
    std::size_t count_ = 0;
    bool withLines_;
    std::size_t expected_;
    std::function<GeneralList()> reload_;
    ImportReview review_;
};

/// How a spreadsheet seems to have rewritten text `before` as `after` ("开头的 0
/// 被去掉了", "被改写成了科学计数法", "换行符变了"), or nothing when it doesn't.
std::optional<std::string> spreadsheetRewrite(std::string_view before, std::string_view after);

}  // namespace sg8::cli
