/*
 * Implements set, which assigns field values to chosen generals and saves them with one write. All
 * arguments are checked before the file is loaded: withFileInPlace fixes a misplaced file name,
 * parseAssignments reads FIELD=VALUE, and parseSpans reads the --id or --index list. findGenerals
 * turns --all, --index or --id into 0-based places in file order. The assignments are then applied
 * at every place while tracking which generals really changed, and the file is written only if at
 * least one did. A dry run prints change lines instead of saving.
 */
#include "cli/change_lines.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exchange.h"
#include "cli/field_notes.h"
#include "cli/usage_text.h"
#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/fields.h"
#include "data/file_io.h"
#include "data/numbers.h"
#include "data/save.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sg8::cli {
namespace {

// CLI11 fills these fields. The two option pointers let runSet ask, through count(), which of --id
// and --index was given.
struct SetOptions {
    std::string file;
    bool all = false;
    std::string ids;
    std::string indexes;
    // These stay null until addSetCommand sets them, and findGenerals and runSet dereference
    // indexOption.
    CLI::Option* idOption = nullptr;
    CLI::Option* indexOption = nullptr;
    std::vector<std::string> assignments;
    bool backup = false;
    bool dryRun = false;
    std::string keys;  ///< "en": fields named by their keys in the output
};

// field points to the catalog entry found by findFieldByKeyOrLabel. number is filled only for Int
// fields, so text fields keep 0.
struct Assignment {
    const FieldInfo* field;
    std::string value;          ///< as given, UTF-8
    std::int32_t number = 0;    ///< the value of an int field
};

/// The FIELD=VALUE arguments, or the exit code after reporting what is wrong.
std::variant<std::vector<Assignment>, int> parseAssignments(const SetOptions& options, const std::string& untouched)
{
    std::vector<Assignment> assignments;
    for (const std::string& argument : options.assignments) {
        // The value is split at the first '=', so "name=a=b" sets name to "a=b".
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            reportError("set", trf("\"{1}\" 应写成 字段=值。", {argument}) + untouched);
            return kExitUsage;
        }
        const std::string name = argument.substr(0, equals);
        const FieldInfo* field = findFieldByKeyOrLabel(name);
        if (!field) {
            reportError("set", trf("{1}。", {unknownFieldText(name)}) + untouched);
            return kExitUsage;
        }
        // These fields are refused with kExitFailed, not kExitUsage, because the field name itself
        // was valid.
        if (field->index == 0 || field->opaque) {
            reportError("set", trf("字段 {1} 不能修改：编辑器从不改动它。", {name}) + untouched);
            return kExitFailed;
        }
        std::string value = argument.substr(equals + 1);
        // The first bad argument stops the command, so the file is never loaded while any
        // assignment is wrong.
        if (!isValidUtf8(value)) {
            reportError("set", trf("字段 {1} 的值不是 UTF-8 文本。", {name}) + untouched);
            return kExitUsage;
        }
        Assignment assignment{field, std::move(value)};
        // An Int value is converted once here. Later code uses number, and uses value only for the
        // summary text and the warnings.
        if (field->kind == FieldKind::Int) {
            const Result<std::int32_t> number = fieldNumberFromText(*field, assignment.value);
            if (!number) {
                reportError("set", trf("{1}的值 {2}。", {fieldTitle(*field), number.error().message}) + untouched);
                return kExitFailed;
            }
            assignment.number = number.value();
        }
        assignments.push_back(std::move(assignment));
    }
    return assignments;
}

/// One item of a --id or --index list: a number or an inclusive range "A-B".
struct Span {
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::string text;
};

/// "9001,9003", "1-10,12", "-5--1": the spans of a list, or nothing when it isn't one.
std::optional<std::vector<Span>> parseSpans(const std::string& list)
{
    std::vector<Span> spans;
    std::size_t at = 0;
    // This reads an optional '-' and then digits, and hands both to parseWholeInt. A lone "-", a
    // missing number, or a value parseWholeInt rejects makes the whole list invalid.
    auto number = [&](std::int64_t& out) {
        const std::size_t start = at;
        if (at < list.size() && list[at] == '-') ++at;
        const std::size_t digits = at;
        while (at < list.size() && list[at] >= '0' && list[at] <= '9') ++at;
        if (at == digits) return false;
        const Result<std::int32_t> value = parseWholeInt(std::string_view(list).substr(start, at - start));
        if (!value) return false;
        out = value.value();
        return true;
    };
    for (;;) {
        Span span;
        const std::size_t start = at;
        if (!number(span.first)) return std::nullopt;
        span.last = span.first;
        // A '-' right after a number starts the end of a range, so "-5--1" reads -5, then -1. A
        // reversed range such as "10-1" is rejected.
        if (at < list.size() && list[at] == '-') {
            ++at;
            if (!number(span.last) || span.last < span.first) return std::nullopt;
        }
        // text keeps the item exactly as written, so error messages can quote it.
        span.text = list.substr(start, at - start);
        spans.push_back(std::move(span));
        // An empty list fails at its first number, and a trailing comma such as "1,2," fails
        // because no number follows it.
        if (at == list.size()) return spans;
        if (list[at] != ',') return std::nullopt;
        ++at;
    }
}

/// The 0-based places of the generals the command names, in file order, or nothing
/// after reporting why not.
std::optional<std::vector<std::size_t>> findGenerals(const SetOptions& options, const std::vector<Span>& spans,
                                                     const GeneralList& generals, const std::string& untouched)
{
    // Marking places, rather than collecting them, takes a general named by overlapping spans
    // once. It also yields file order whatever order the list was in.
    std::vector<bool> chosen(generals.size(), false);
    if (options.all) {
        chosen.assign(generals.size(), true);
    } else if (options.indexOption->count() > 0) {
        for (const Span& span : spans) {
            // runSet has already checked that first is at least 1, so only the upper end is
            // checked here. For example, with 5 generals, "--index 4-6" fails on 6.
            if (span.last > static_cast<std::int64_t>(generals.size())) {
                reportError("set", trf("{1} 只有 {2} 名武将，没有第 {3} 名（--index {4}）。",
                                       {options.file, std::to_string(generals.size()), std::to_string(span.last), span.text}) +
                                       untouched);
                return std::nullopt;
            }
            // The 1-based index becomes a 0-based place.
            for (std::int64_t i = span.first; i <= span.last; ++i) chosen[static_cast<std::size_t>(i - 1)] = true;
        }
    } else {
        for (const Span& span : spans) {
            std::vector<std::size_t> matches;
            for (std::size_t i = 0; i < generals.size(); ++i) {
                // An id span picks every general whose id falls inside it. A span that matches no
                // general is an error, not skipped.
                if (generals[i].id >= span.first && generals[i].id <= span.last) matches.push_back(i);
            }
            if (matches.empty()) {
                reportError("set", trf(span.first == span.last ? tr("{1} 中没有 ID 为 {2} 的武将。")
                                                               : tr("{1} 中没有 ID 在 {2} 之间 的武将。"),
                                       {options.file, span.text}) +
                                       untouched);
                return std::nullopt;
            }
            // An id that several generals hold names none of them for sure.
            for (const std::size_t i : matches) {
                std::string places;
                int holders = 0;
                for (std::size_t j = 0; j < generals.size(); ++j) {
                    // For each match, every general holding the same id is counted. For example,
                    // if places 2 and 5 both hold 9001, the message lists "2、5" and the command
                    // stops.
                    if (generals[j].id != generals[i].id) continue;
                    const std::string number = std::to_string(j + 1);
                    places = places.empty() ? number : trf("{1}、{2}", {places, number});
                    ++holders;
                }
                if (holders > 1) {
                    reportError("set", trf("{1} 中有 {2} 名武将的 ID 都是 {3}（第 {4} 名），请改用 --index。",
                                           {options.file, std::to_string(holders), std::to_string(generals[i].id), places}) +
                                           untouched);
                    return std::nullopt;
                }
                chosen[i] = true;
            }
        }
    }
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i]) places.push_back(i);
    }
    return places;
}

/// A warning for each value the editor or the game can't take as it is: an int
/// its list has no item for, a text longer than its box lets the user type, or
/// with characters the game can't show. The value is written all the same.
std::vector<std::string> editorWarnings(const std::vector<Assignment>& assignments)
{
    std::vector<std::string> warnings;
    for (const Assignment& assignment : assignments) {
        const FieldInfo& field = *assignment.field;
        // Int fields are checked by their converted number, and text fields by their UTF-8 text.
        const std::vector<std::string> problems = field.kind == FieldKind::Int
                                                      ? intValueProblems(field, assignment.number)
                                                      : textValueProblems(field, assignment.value);
        for (const std::string& problem : problems) warnings.push_back(trf("{1}的新值{2}；照样写入。", {fieldTitle(field), problem}));
    }
    return warnings;
}

// "set --id 9003 lifespan=63 -- -lead.bytes": a file name that starts with "-"
// comes after "--", and may come after the assignments. The file is then the one
// argument that isn't FIELD=VALUE.
SetOptions withFileInPlace(SetOptions options)
{
    std::error_code ec;
    // The options are returned unchanged when the file argument has no '=' or names an existing
    // file. An existing file such as "a=b.bytes" therefore stays the file.
    if (options.file.find('=') == std::string::npos || std::filesystem::exists(pathFromUtf8(options.file), ec)) {
        return options;
    }
    const auto isAssignment = [](const std::string& argument) { return argument.find('=') != std::string::npos; };
    const auto notAssignment = std::find_if_not(options.assignments.begin(), options.assignments.end(), isAssignment);
    // The file moves only when exactly one of the assignments lacks '='. With none or several,
    // nothing moves, and parseAssignments reports the problem.
    if (notAssignment == options.assignments.end() ||
        std::count_if(options.assignments.begin(), options.assignments.end(), isAssignment) + 1 !=
            static_cast<std::ptrdiff_t>(options.assignments.size())) {
        return options;
    }
    std::swap(options.file, *notAssignment);
    // After the swap, the assignment that CLI11 took as FILE came first on the command line. The
    // rotate moves it to the front and keeps the rest in order, which matters because a later
    // assignment to the same field wins.
    std::rotate(options.assignments.begin(), notAssignment, notAssignment + 1);
    return options;
}

int runSet(const SetOptions& given)
{
    const SetOptions options = withFileInPlace(given);
    // This is set before any message is built, so error texts already name fields by their keys.
    if (options.keys == "en") setFieldNaming(FieldNaming::Key);
    const std::string untouched = nothingWritten(options.file);
    std::variant<std::vector<Assignment>, int> parsed = parseAssignments(options, untouched);
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    const std::vector<Assignment>& assignments = std::get<0>(parsed);

    // The lists of --id and --index are checked before the file is touched.
    std::vector<Span> spans;
    if (!options.all) {
        // The option group requires exactly one of the three options, so when --all and --index
        // are both absent, the --id list is read.
        const bool byIndex = options.indexOption->count() > 0;
        const std::optional<std::vector<Span>> parsedSpans = parseSpans(byIndex ? options.indexes : options.ids);
        // Only --index needs numbers from 1 upward. Ids may be zero or negative.
        const bool valid = parsedSpans && std::all_of(parsedSpans->begin(), parsedSpans->end(), [&](const Span& span) {
                               return !byIndex || span.first >= 1;
                           });
        if (!valid) {
            reportError("set", (byIndex ? trf("--index {1} 应为从 1 开始的序号，以逗号分隔，可写范围（如 1-10,12）。",
                                              {options.indexes})
                                        : trf("--id {1} 应为 32 位整数的武将 ID，以逗号分隔，可写范围（如 9001,9003 或 9001-9010）。",
                                              {options.ids})) +
                                   untouched);
            return kExitUsage;
        }
        spans = *parsedSpans;
    }

    std::optional<LoadedFile> loaded = loadForCommand("set", options.file, untouched);
    if (!loaded) return kExitFailed;
    const std::optional<std::vector<std::size_t>> places = findGenerals(options, spans, loaded->generals, untouched);
    if (!places) return kExitFailed;
    // This happens only with --all on a file with no generals. An empty file fails --index and
    // --id inside findGenerals.
    if (places->empty()) {
        writeStdout(trf("{1} 中没有武将，未写入任何文件。", {options.file}) + "\n");
        return kExitOk;
    }

    // Warnings are printed whether or not anything ends up changed or written.
    reportWarnings("set", editorWarnings(assignments));
    std::string changes;
    // changed[k] belongs to the general at places[k].
    std::vector<bool> changed(places->size(), false);
    // The chosen generals as they were, for the lines of a dry run.
    GeneralList before;
    if (options.dryRun) {
        // The copies are made in the order of places, so before[k] matches places[k].
        for (const std::size_t place : *places) before.push_back(loaded->generals[place]);
    }
    for (const Assignment& assignment : assignments) {
        const FieldInfo& field = *assignment.field;
        // Each assignment adds one summary line, even when a later one assigns the same field
        // again.
        changes += "\n  " + fieldTitle(field) + " = " +
                   (field.kind == FieldKind::Int ? std::to_string(assignment.number) : assignment.value);
        // The text is converted once, outside the loop over the generals.
        const GeneralText text = GeneralText::fromUtf8(assignment.value);
        for (std::size_t k = 0; k < places->size(); ++k) {
            CustomGeneral& general = loaded->generals[(*places)[k]];
            if (field.kind == FieldKind::Int) {
                // The comparison is made before the write. Once changed[k] is true, it stays true
                // for the remaining assignments.
                changed[k] = changed[k] || general.intField(field.index) != assignment.number;
                general.intField(field.index) = assignment.number;
            } else {
                changed[k] = changed[k] || general.textField(field.index) != text;
                general.textField(field.index) = text;
            }
        }
    }
    const auto changedCount = static_cast<std::size_t>(std::count(changed.begin(), changed.end(), true));
    if (changedCount == 0) {
        // Rewriting the file would change nothing in it but its time and its history.
        writeStdout((places->size() == 1
                         ? trf("{1} 中这名武将的这些字段已是这些值，未写入任何文件。", {options.file})
                         : trf("{1} 中这 {2} 名武将的这些字段已是这些值，未写入任何文件。",
                               {options.file, std::to_string(places->size())})) +
                    "\n");
        return kExitOk;
    }

    if (options.dryRun) {
        std::string lines;
        for (std::size_t k = 0; k < places->size(); ++k) {
            // Only the generals that changed get lines, built from the copy taken before the
            // assignments.
            if (changed[k]) appendChangeLines((*places)[k], before[k], loaded->generals[(*places)[k]], lines);
        }
        writeStdout(lines + trf("试运行：将修改 {1} 的 {2} 名武将。未写入任何文件。",
                                {options.file, std::to_string(changedCount)}) +
                    "\n");
        return kExitOk;
    }

    // One save for the whole command; it refuses a file that changed since it was loaded above.
    const std::filesystem::path path = pathFromUtf8(options.file);
    // The trailer value goes back to the file as it was loaded. A .bak file is requested only with
    // --backup.
    Result<SaveOutcome> saved = saveGeneralsTo(path, loaded->generals, loaded->trailerValue,
                                               options.backup ? Backup::Yes : Backup::No, loaded->identity);
    if (!saved) {
        reportError("set", saved.error().message);
        return kExitFailed;
    }
    // The first true in changed is mapped back to its place. It is used only when exactly one
    // general changed, so it is that general.
    const std::size_t firstChanged = (*places)[static_cast<std::size_t>(
        std::find(changed.begin(), changed.end(), true) - changed.begin())];
    // For example, with 3 chosen and 2 changed, this adds the note that 1 more already had these
    // values.
    const std::string unchanged = changedCount == places->size()
                                      ? ""
                                      : trf("（另有 {1} 名已是这些值）", {std::to_string(places->size() - changedCount)});
    std::string summary = (changedCount == 1
                               ? trf("已修改 {1} 的第 {2} 名武将（ID {3}）{4}：",
                                     {options.file, std::to_string(firstChanged + 1),
                                      std::to_string(loaded->generals[firstChanged].id), unchanged})
                               : trf("已修改 {1} 的 {2} 名武将{3}：", {options.file, std::to_string(changedCount), unchanged})) +
                          changes + "\n";
    // backupMade covers the .bak file made by --backup. keptVersion covers the copy kept in the
    // backup history, and the two are reported separately.
    if (saved->backupMade) summary += trf("原文件已备份为 {1}。", {pathToUtf8(backupPathFor(path))}) + "\n";
    if (!saved->keptVersion.empty()) summary += trf("原文件已存入备份历史：{1}。", {pathToUtf8(saved->keptVersion)}) + "\n";
    writeStdout(summary);
    // The exit code comes from exitAfterSave, given the outcome of the save.
    return exitAfterSave("set", options.file, saved.value());
}

}  // namespace

void addSetCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "set", std::string(tr("修改武将的字段并一次保存：整数字段须是 -2147483648 到 2147483647 之间的整数（全角数字可用），"
                              "空值（寿命=）为 0，与编辑器中清空的数字框相同；列表字段也可写列表中的名称，三种语言均可（性别=男 与 gender=Male 相同）。"
                              "文本字段按原样保存；id 与不公开的字段（opaque…）不能修改。字段可写英文名或编辑器中的名称（武力=90 与 baseStrength=90 相同），"
                              "全部字段见 sg8gen fields。编辑器的列表中没有的值、比编辑器输入框允许的更长的文本、含 NUL 字符或游戏的代码页（GBK）没有的字符的文本"
                              "照样写入，并给出警告；选中的武将已是这些值时不写入文件。原文件先存入备份历史（见 sg8gen backups）；"
                              "载入之后若文件被其他程序改动过，则不保存")));
    auto options = std::make_shared<SetOptions>();
    command->add_option("FILE", options->file, std::string(tr("存档文件（.bytes）")))->required();
    CLI::Option_group* target =
        command->add_option_group(std::string(tr("武将")), std::string(tr("要修改的武将（三选一）")));
    target->add_flag("--all", options->all, std::string(tr("全部武将")));
    options->idOption = target->add_option(
        "--id", options->ids, std::string(tr("ID 为这些值的武将：以逗号分隔，可写范围（9001,9003 或 9001-9010）")));
    options->indexOption = target->add_option(
        "--index", options->indexes, std::string(tr("文件中的第 N 名武将（从 1 开始）：以逗号分隔，可写范围（1-10,12）")));
    // Exactly one of --all, --id and --index must be given.
    target->require_option(1);
    command
        ->add_option("FIELD=VALUE", options->assignments, std::string(tr("要修改的字段与新值，可写多个；字段名见 sg8gen fields")))
        ->required();
    command->add_flag("--backup", options->backup, std::string(tr("先把原文件备份为 FILE.bak")));
    command->add_flag("--dry-run", options->dryRun, std::string(tr("只列出每处改动（格式同 sg8gen diff），不写入任何文件")));
    // --keys accepts only "en".
    command->add_option("--keys", options->keys, std::string(tr("输出中的字段只写英文字段名（en）")))->check(oneOf({"en"}));
    // The shared_ptr keeps the bound options alive until the callback runs after parsing.
    command->callback([options, &exitCode] { exitCode = runSet(*options); });
}

}  // namespace sg8::cli
