#include "cli/import_review.h"

#include "cli/change_lines.h"
#include "cli/field_notes.h"
#include "data/catalog.h"
#include "data/field_value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sg8::cli {
namespace {

/// The number a text spells out in full, as a spreadsheet would read it, or nothing.
std::optional<double> numberIn(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string withLfLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

std::optional<std::string> spreadsheetRewrite(std::string_view before, std::string_view after)
{
    if (before == after) return std::nullopt;
    const std::optional<double> old = numberIn(before);
    const std::optional<double> now = numberIn(after);
    if (old && now) {
        const bool exponent = after.find_first_of("eE") != std::string_view::npos;
        const bool close = std::fabs(*old - *now) <= 1e-6 * std::max(1.0, std::fabs(*old));
        if (*old == *now && before.size() > 1 && before.front() == '0' && before[1] != '.') {
            return std::string(tr("开头的 0 被去掉了"));
        }
        if (exponent && close) return std::string(tr("被改写成了科学计数法"));
        if (*old == *now) return std::string(tr("被改写成了另一种数字写法"));
    }
    if (before.find('\r') != std::string_view::npos || after.find('\r') != std::string_view::npos) {
        if (withLfLineEnds(before) == withLfLineEnds(after)) return std::string(tr("换行符变了（CR LF 与 LF）"));
    }
    return std::nullopt;
}

std::string ImportReview::summary() const
{
    std::string text = trf("改动了 {1} 名武将的 {2} 个字段", {std::to_string(generalsChanged), std::to_string(fieldsChanged)});
    if (added > 0) text = trf("{1}，新增 {2} 名武将", {text, std::to_string(added)});
    if (removed > 0) text = trf("{1}，删去 {2} 名武将", {text, std::to_string(removed)});
    if (trailerChanged) text = trf("{1}，结尾值也变了", {text});
    return text;
}

ImportReview reviewImport(const GeneralList& before, std::int32_t beforeTrailer, const GeneralList& after,
                          std::int32_t afterTrailer, bool withLines)
{
    ImportReview review;
    const std::size_t common = std::min(before.size(), after.size());
    std::string scratch;
    for (std::size_t i = 0; i < common; ++i) {
        const CustomGeneral& old = before[i];
        const CustomGeneral& now = after[i];
        if (old == now) continue;
        std::string& lines = withLines ? review.lines : scratch;
        const std::size_t fields = appendChangeLines(i, old, now, lines);
        scratch.clear();
        if (fields == 0) continue;
        ++review.generalsChanged;
        review.fieldsChanged += fields;
        for (const FieldInfo& field : kFields) {
            if (field.kind != FieldKind::Text) continue;
            const std::optional<std::string> how =
                spreadsheetRewrite(old.textField(field.index).utf8View(), now.textField(field.index).utf8View());
            if (!how) continue;
            review.warnings.push_back(trf("{1}的 {2}：原为 {3}，导入的是 {4}，{5}，像是电子表格改写了这段文本。",
                                          {generalTitle(i, old), fieldTitle(field),
                                           quotedText(old.textField(field.index).utf8View()),
                                           quotedText(now.textField(field.index).utf8View()), *how}));
        }
    }
    review.added = after.size() > common ? after.size() - common : 0;
    review.removed = before.size() > common ? before.size() - common : 0;
    review.trailerChanged = beforeTrailer != afterTrailer;
    if (withLines) {
        for (std::size_t i = common; i < after.size(); ++i) review.lines += generalTitle(i, after[i]) + "\t" + std::string(tr("新增")) + "\n";
        for (std::size_t i = common; i < before.size(); ++i) review.lines += generalTitle(i, before[i]) + "\t" + std::string(tr("删去")) + "\n";
        if (review.trailerChanged) {
            review.lines += std::string(tr("结尾值")) + "\t" + std::to_string(beforeTrailer) + " → " + std::to_string(afterTrailer) + "\n";
        }
    }
    return review;
}

}  // namespace sg8::cli
