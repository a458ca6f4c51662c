/*
 * Replays an import over the file's list of generals, one general at a time. Each general the
 * reader hands to take() replaces the one at the same position, and the old one is swapped back
 * into the reader's object; generals past the old end are appended. Differing pairs first get the
 * spreadsheet-damage check, then the value check and change counting. restart() reloads the list
 * and clears the state when the reader starts over. finish() works out the added and removed
 * counts, drops the old tail and hands the review out.
 */
#include "cli/import_review.h"

#include "cli/change_lines.h"
#include "cli/field_notes.h"
#include "cli/spreadsheet_damage.h"
#include "data/catalog.h"
#include "data/field_value_text.h"

#include <algorithm>

namespace sg8::cli {
namespace {

/// Warnings listed at most: an import of a great many generals may have one for each.
constexpr std::size_t kListedWarnings = 100;

}  // namespace

std::string ImportReview::summary() const
{
    // Later clauses are appended to this text. For example, 2 generals with 3 fields changed and 1
    // added yields the changed clause followed by the added clause.
    std::string text = trf("改动了 {1} 名武将的 {2} 个字段", {std::to_string(generalsChanged), std::to_string(fieldsChanged)});
    if (added > 0) text = trf("{1}，新增 {2} 名武将", {text, std::to_string(added)});
    if (removed > 0) text = trf("{1}，删去 {2} 名武将", {text, std::to_string(removed)});
    if (trailerChanged) text = trf("{1}，结尾值也变了", {text});
    return text;
}

ImportReviewer::ImportReviewer(GeneralList& generals, bool withLines, std::size_t expected,
                               std::function<GeneralList()> reload, ImportSource source)
    : generals_(generals),
      before_(generals.size()),
      withLines_(withLines),
      expected_(expected),
      reload_(std::move(reload)),
      source_(source)
{
}

void ImportReviewer::take(CustomGeneral& now)
{
    // count_ advances before anything else, so i is this general's 0-based position in the
    // incoming order.
    const std::size_t i = count_++;
    // At or past before_ there is no old general to compare with, so only the value check runs,
    // with no old value.
    if (i >= before_) {
        checkValues(i, now, nullptr);
        // The room is reserved once, at the first append, so that appending never reallocates the
        // list in steps.
        if (generals_.capacity() < expected_) generals_.reserve(expected_);
        generals_.push_back(std::move(now));
        return;
    }
    // The old general goes back to the reader, which reuses its room for the next one.
    CustomGeneral& old = generals_[i];
    // Equal generals skip every check and every note, but they are still swapped.
    if (!(old == now)) {
        // Damage runs first because it may put the save's text back into now, so the value check
        // and the change lines see the value that is kept.
        lookForDamage(i, old, now);
        checkValues(i, now, &old);
        note(i, old, now);
    }
    // The new general lands in the list, and the old one goes back to the reader's object.
    std::swap(old, now);
}

void ImportReviewer::restart()
{
    // take() has overwritten entries, so the list is fetched again, and before_ is taken from that
    // fresh list.
    generals_ = reload_();
    before_ = generals_.size();
    count_ = 0;
    unlisted_ = 0;
    review_ = ImportReview();
}

void ImportReviewer::note(std::size_t i, const CustomGeneral& old, const CustomGeneral& now)
{
    ImportReview& review = review_;
    const bool withLines = withLines_;
    std::string scratch;
    {
        // Without lines, appendChangeLines still runs for its field count, and its text goes into
        // scratch and is thrown away.
        std::string& lines = withLines ? review.lines : scratch;
        const std::size_t fields = appendChangeLines(i, old, now, lines);
        scratch.clear();
        // A pair that differs under == but gives no changed field is counted nowhere.
        if (fields == 0) return;
        ++review.generalsChanged;
        review.fieldsChanged += fields;
    }
}

void ImportReviewer::lookForDamage(std::size_t i, const CustomGeneral& old, CustomGeneral& now)
{
    // Only text fields are checked, and only where the save and the import differ.
    for (const FieldInfo& field : kFields) {
        if (field.kind != FieldKind::Text) continue;
        const std::string_view saved = old.textField(field.index).utf8View();
        const std::string_view sheet = now.textField(field.index).utf8View();
        if (saved == sheet) continue;
        const std::optional<std::string> how = spreadsheetDamage(saved, sheet, source_.codePage);
        if (!how) continue;
        // For a CSV that isn't taken as is, the save's text is restored and listed in kept.
        // Otherwise the imported text stays and only a warning is added.
        if (source_.spreadsheet && !source_.takeAsIs) {
            review_.kept.push_back(trf("{1}的 {2}：存档中为 {3}，表格中为 {4}（{5}）",
                                       {generalTitle(i, old), fieldTitle(field), quotedText(saved), quotedText(sheet), *how}));
            now.textField(field.index) = old.textField(field.index);
        } else {
            warn(trf("{1}的 {2}：原为 {3}，导入的是 {4}，{5}，像是电子表格改写了这段文本。",
                     {generalTitle(i, old), fieldTitle(field), quotedText(saved), quotedText(sheet), *how}));
        }
    }
}

void ImportReviewer::checkValues(std::size_t i, const CustomGeneral& now, const CustomGeneral* old)
{
    for (const std::string& problem : generalValueProblems(now, old)) {
        warn(trf("{1}：{2}；照样写入。", {generalTitle(i, now), problem}));
    }
}

void ImportReviewer::warn(std::string warning)
{
    // Past 100 warnings only the count grows; finish() reports that count in one extra line.
    if (review_.warnings.size() < kListedWarnings) {
        review_.warnings.push_back(std::move(warning));
    } else {
        ++unlisted_;
    }
}

ImportReview ImportReviewer::finish(std::int32_t beforeTrailer, std::int32_t afterTrailer)
{
    ImportReview& review = review_;
    const bool withLines = withLines_;
    // With before 5 and count 7: common is 5, added is 2, removed is 0. With before 5 and count 3:
    // removed is 2. At most one of the two loops below runs.
    const std::size_t common = std::min(before_, count_);
    review.added = count_ > common ? count_ - common : 0;
    review.removed = before_ > common ? before_ - common : 0;
    review.trailerChanged = beforeTrailer != afterTrailer;
    if (withLines) {
        // Past the common ones the list holds the new generals, or the old ones not replaced.
        for (std::size_t i = common; i < count_; ++i) review.lines += generalTitle(i, generals_[i]) + "\t" + std::string(tr("新增")) + "\n";
        for (std::size_t i = common; i < before_; ++i) review.lines += generalTitle(i, generals_[i]) + "\t" + std::string(tr("删去")) + "\n";
        if (review.trailerChanged) {
            review.lines += std::string(tr("结尾值")) + "\t" + std::to_string(beforeTrailer) + " → " + std::to_string(afterTrailer) + "\n";
        }
    }
    if (unlisted_ > 0) review.warnings.push_back(trf("另有 {1} 条警告未列出。", {std::to_string(unlisted_)}));
    // The list holds max(before_, count_) entries, so this drops only the old generals that no
    // incoming one replaced.
    generals_.erase(generals_.begin() + static_cast<std::ptrdiff_t>(count_), generals_.end());
    // The review is moved out, so a second call would return an emptied review.
    return std::move(review_);
}

}  // namespace sg8::cli
