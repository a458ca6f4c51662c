/*
 * The fields subcommand prints one tab-separated row per entry of kFields: key, label, kind, and
 * what the editor lets the user enter.
 */
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/field_notes.h"
#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/numbers.h"

#include <string>

namespace sg8::cli {
namespace {

// What the editor lets the user put into a field.
std::string allowedValues(const FieldInfo& field)
{
    // Index 0 is tested first, so it reads as unchangeable whatever else it has.
    if (field.index == 0) return std::string(tr("不能修改：编辑器只显示它"));
    // Opaque fields are tested before list fields, so they are never described by a list.
    if (field.opaque) return std::string(tr("不能修改：编辑器不显示也不改动它"));
    if (const FieldList* list = fieldList(field.name)) return trf("列表：{1}", {listedValues(*list)});
    if (field.kind == FieldKind::Int) return trf("整数 {1}", {tr(kInt32RangeText)});
    const FieldLabel* label = fieldLabel(field);
    // A typing limit of 0 means no limit is shown; the field is described as plain text.
    if (label && label->typingLimit > 0) {
        return trf("文本，编辑器中最多输入 {1} 字节（一个汉字 2 字节）", {std::to_string(label->typingLimit)});
    }
    return std::string(tr("文本"));
}

int runFields()
{
    std::string table = std::string(tr("字段\t名称\t类型\t编辑器允许的值")) + "\n";
    for (const FieldInfo& field : kFields) {
        const FieldLabel* label = fieldLabel(field);
        // Unlabeled fields get an empty label column, so every row keeps four columns.
        table += std::string(field.name) + "\t" + std::string(label ? tr(label->label) : "") + "\t" +
                 std::string(field.kind == FieldKind::Int ? tr("整数") : tr("文本")) + "\t" + allowedValues(field) + "\n";
    }
    // The table is built whole and written once; a failed write gives the failure exit code.
    if (!writeStdout(table)) {
        reportError("fields", tr("写入标准输出失败。"));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

void addFieldsCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "fields", std::string(tr("列出武将的 40 个字段：英文字段名、编辑器中的名称、类型和编辑器允许的值，以制表符分隔。"
                                 "set、import 和 CSV 表头中两种名称都可用")));
    command->callback([&exitCode] { exitCode = runFields(); });
}

}  // namespace sg8::cli
