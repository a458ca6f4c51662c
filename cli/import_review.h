#pragma once

#include "cli/exchange.h"
#include "data/codepage.h"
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
    /// New values the editor or the game can't take as they are, and texts that
    /// changed the way a spreadsheet rewrites one where they went in all the same.
    std::vector<std::string> warnings;
    /// Cells a spreadsheet damaged that kept the save's value: general, field, the
    /// save's value, the sheet's text and the damage.
    std::vector<std::string> kept;

    /// "改动了 2 名武将的 3 个字段，新增 1 名": the counts in words.
    std::string summary() const;
    /// Whether the import leaves the file's generals and trailing value as they were.
    bool changesNothing() const { return generalsChanged == 0 && added == 0 && removed == 0 && !trailerChanged; }
};

/// Where the imported generals come from, for what a spreadsheet may have done to them.
struct ImportSource {
    bool spreadsheet = false;  ///< CSV: its texts went through a spreadsheet
    bool takeAsIs = false;     ///< take a damaged cell's text all the same
    /// The sheet's code page (GBK, Big5), whose missing characters became "?"; nullptr for Unicode.
    const CodePageConverter* codePage = nullptr;
};

/// Compares the generals an import brings with those the file holds as they
/// come: each takes the place of the general at its position in `generals` (the
/// file's list, which so becomes the imported one), and what changed is noted on
/// the way, so that the old list is never held beside the new one. A text of a
/// spreadsheet that is the save's value damaged (spreadsheet_damage.h) keeps the
/// save's value, unless `takeAsIs`; every new value goes through the value check.
class ImportReviewer final : public GeneralSink {
public:
    /// `expected`: at most how many generals may come, the room made for them at
    /// once (growing the list would hold it twice for a moment). `reload` gives the
    /// file's list again, for a reader that starts over.
    ImportReviewer(GeneralList& generals, bool withLines, std::size_t expected, std::function<GeneralList()> reload,
                   ImportSource source = {});

    void take(CustomGeneral& general) override;
    void restart() override;
    /// The generals taken so far.
    std::size_t count() const { return count_; }
    /// Once every general is taken: the old generals beyond the new ones are dropped, and the review is whole.
    ImportReview finish(std::int32_t beforeTrailer, std::int32_t afterTrailer);

private:
    void note(std::size_t i, const CustomGeneral& old, const CustomGeneral& now);
    void lookForDamage(std::size_t i, const CustomGeneral& old, CustomGeneral& now);
    void checkValues(std::size_t i, const CustomGeneral& now, const CustomGeneral* old);
    void warn(std::string warning);

    GeneralList& generals_;
    std::size_t before_;  // generals the file holds
    std::size_t count_ = 0;
    bool withLines_;
    std::size_t expected_;
    std::function<GeneralList()> reload_;
    ImportSource source_;
    std::size_t unlisted_ = 0;  // warnings beyond those listed
    ImportReview review_;
};

}  // namespace sg8::cli
