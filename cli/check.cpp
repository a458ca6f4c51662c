#include "cli/change_lines.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/field_notes.h"
#include "cli/usage_text.h"
#include "data/catalog.h"
#include "data/field_value_text.h"
#include "data/file_io.h"
#include "data/list_values.h"
#include "data/load.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sg8::cli {
namespace {

// Values that a list of the editor can't show, texts longer than the editor
// lets the user type, negative ids and ids that more
// than one general carries: the file loads, but the editor can't show it as it is.
// Each warning goes to `warn` as it is found: a large file may have a great many.
// A text longer than its box lets the user type goes to `note`: the editor still
// shows it whole and writes it back unchanged, so it doesn't fail the check.
template <typename Warn, typename Note>
void editorWarnings(const GeneralList& generals, Warn warn, Note note)
{
    for (std::size_t i = 0; i < generals.size(); ++i) {
        const CustomGeneral& general = generals[i];
        if (general.id < 0) warn(trf("{1}的 ID 是负数。", {generalTitle(i, general)}));
        for (const FieldInfo& field : kFields) {
            if (field.kind == FieldKind::Int) {
                if (const auto problem = listValueProblem(field, general.intField(field.index))) {
                    warn(trf("{1}的 {2} {3}。", {generalTitle(i, general), fieldTitle(field), *problem}));
                }
            } else if (const auto problem = typingLimitProblem(field, general.textField(field.index))) {
                note(trf("{1}的 {2} {3}{4}。这不损坏存档，也不算检查不通过：编辑器照样显示整段文本，不改动就原样写回，"
                         "只是输入框原本只为这么多字节而设。",
                         {generalTitle(i, general), fieldTitle(field), quotedText(general.textField(field.index).utf8View()),
                          *problem}));
            }
        }
    }

    std::vector<std::pair<std::int32_t, std::size_t>> ids;
    ids.reserve(generals.size());
    for (std::size_t i = 0; i < generals.size(); ++i) ids.emplace_back(generals[i].id, i);
    std::sort(ids.begin(), ids.end());
    for (std::size_t first = 0; first < ids.size();) {
        std::size_t end = first + 1;
        while (end < ids.size() && ids[end].first == ids[first].first) ++end;
        if (end - first > 1) {
            std::string places;
            for (std::size_t k = first; k < end && k < first + 10; ++k) {
                const std::string number = std::to_string(ids[k].second + 1);
                places = k == first ? number : trf("{1}、{2}", {places, number});
            }
            if (end - first > 10) places = trf("{1} 等", {places});
            warn(trf("ID {1} 重复：{2} 名武将（第 {3} 名）共用这个 ID。",
                     {std::to_string(ids[first].first), std::to_string(end - first), places}));
        }
        first = end;
    }
}

int runCheck(const std::string& file)
{
    Result<LoadedFile> loaded = loadSaveFile(pathFromUtf8(file));
    if (!loaded) {
        reportError("check", trf("{1}。", {loaded.error().message}));
        return kExitFailed;
    }
    const LoadedFile& result = loaded.value();
    const RoundTripVerdict& verdict = result.verdict;

    // Written out a piece at a time, so that a file with a warning for every
    // general doesn't hold them all.
    std::string report = trf("武将数：{1}", {std::to_string(result.generals.size())}) + "\n";
    bool written = true;
    auto flushIfLarge = [&](std::size_t limit) {
        if (report.size() < limit) return;
        written = written && writeStdout(report);
        report.clear();
    };
    std::size_t warnings = 0;
    auto warn = [&](const std::string& warning) {
        ++warnings;
        report += trf("警告：{1}", {warning}) + "\n";
        flushIfLarge(1 << 20);
    };
    for (const std::string& warning : result.warnings) warn(warning);
    auto note = [&](const std::string& text) {
        report += trf("警告：{1}", {text}) + "\n";
        flushIfLarge(1 << 20);
    };
    editorWarnings(result.generals, warn, note);
    if (verdict.byteExact) {
        report += std::string(tr("往返校验：不加修改地保存，将逐字节重现原文件。")) + "\n";
    } else {
        report += trf("往返校验：不加修改地保存，不能逐字节重现原文件：第一处差异在字节偏移 {1}（{2}）。",
                      {std::to_string(verdict.firstDifference), verdict.reason}) +
                  "\n";
    }
    flushIfLarge(0);
    if (!written) {
        reportError("check", tr("写入标准输出失败。"));
        return kExitFailed;
    }
    if (warnings == 0 && verdict.byteExact) return kExitOk;

    std::string reasons = verdict.byteExact ? "" : verdict.reason;
    if (warnings > 0) {
        const std::string count = std::to_string(warnings);
        reasons = reasons.empty() ? trf("{1} 条警告", {count}) : trf("{1}；{2} 条警告", {reasons, count});
    }
    reportError("check", trf("{1} 未通过检查：{2}。", {file, reasons}));
    return kExitFailed;
}

}  // namespace

void addCheckCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "check",
        std::string(tr("检查存档：武将数、每条警告和往返校验的结论。除读取时的警告外，还警告编辑器的列表无法显示的值"
                       "（性别、对话风格、武器类型、管理、务农、经商、技工、辅臣特性）、比编辑器输入框允许的更长的姓、名、字号和列传、负数 ID 和重复的 ID，并指出是哪名武将的哪个字段。"
                       "文件无警告（文本比输入框允许的长不算在内：编辑器照样显示整段文本）且保存能逐字节重现时退出码为 0，否则为 1")));
    auto file = std::make_shared<std::string>();
    auto keys = std::make_shared<std::string>();
    command->add_option("FILE", *file, std::string(tr("存档文件（.bytes）")))->required();
    command->add_option("--keys", *keys, std::string(tr("输出中的字段只写英文字段名（en）")))->check(oneOf({"en"}));
    command->callback([file, keys, &exitCode] {
        if (*keys == "en") setFieldNaming(FieldNaming::Key);
        exitCode = runCheck(*file);
    });
}

}  // namespace sg8::cli
