#include "cli/commands.h"
#include "cli/console.h"
#include "cli/console_output.h"
#include "cli/csv_exchange.h"
#include "cli/csv_reader.h"
#include "cli/exchange_encoding.h"
#include "cli/import_review.h"
#include "cli/json_reader.h"
#include "cli/usage_text.h"
#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/file_io.h"
#include "data/save.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace sg8::cli {
namespace {

struct ImportOptions {
    std::string file;
    std::string from;
    std::string format;  ///< "json", "csv", or empty: by the extension of `from`
    bool backup = false;
    bool dryRun = false;
    bool allowEmpty = false;
    bool takeAsIs = false;
    std::string keys;  ///< "en": fields named by their keys in the output
};

/// Whether text looks like a spreadsheet's rather than JSON: a UTF-16 byte-order
/// mark, or a first line with tabs or commas that doesn't open a JSON object.
bool looksLikeCsv(std::string_view start)
{
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || start[first] == '{') return false;
    const std::string_view line = start.substr(0, start.find('\n'));
    return line.find_first_of(",\t") != std::string_view::npos;
}

/// Whether the input is CSV: by --format, else by the name's extension (.csv or
/// .json), else (standard input, .txt…) by its first bytes: JSON starts with {.
bool isCsvInput(const ImportOptions& options, std::string_view start)
{
    if (!options.format.empty()) return options.format == "csv";
    if (options.from != "-") {
        if (hasCsvExtension(options.from)) return true;
        if (hasExtension(options.from, ".json")) return false;
    }
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? options.from == "-" : start[first] != '{';
}

/// The first bytes of the input (enough for its first line), or an error when it can't be read.
Result<std::string> inputStart(const ExchangeInput& input)
{
    constexpr std::size_t kEnough = 4096;
    if (input.bytes) return std::string(input.bytes->substr(0, kEnough));
    std::string start;
    const Status read = input.readInPieces([&](std::string_view piece) {
        start.append(piece.substr(0, kEnough - start.size()));
        return start.size() < kEnough;
    });
    if (!read) return read.error();
    return start;
}

/// At most how many generals a JSON input holds: each is at least 40 keys long.
std::size_t jsonGeneralsAtMost(const ExchangeInput& input)
{
    std::error_code ec;
    const std::uintmax_t bytes = input.bytes ? input.bytes->size() : std::filesystem::file_size(input.path, ec);
    return ec ? 0 : static_cast<std::size_t>(bytes / (kFieldCount * 8));
}

int runImport(const ImportOptions& options)
{
    if (options.keys == "en") setFieldNaming(FieldNaming::Key);
    const std::string untouched = nothingWritten(options.file);
    const std::string source = options.from == "-" ? std::string(tr("标准输入")) : options.from;
    // A file is read in pieces; standard input, and a spreadsheet's text that has
    // to be converted, are held whole.
    ExchangeInput input;
    input.path = pathFromUtf8(options.from);
    std::optional<ByteString> read;
    if (options.from == "-") {
        std::string bytes;
        if (!readStandardInput(bytes)) {
            reportError("import", std::string(tr("无法读取标准输入。")) + untouched);
            return kExitFailed;
        }
        read = ByteString(std::move(bytes));
        input.bytes = read->view();
    }
    // The core's message names the file and says what went wrong.
    const auto cannotRead = [&](const Error& error) {
        reportError("import", trf("{1}。", {error.message}) + untouched);
        return kExitFailed;
    };

    const Result<std::string> start = inputStart(input);
    if (!start) return cannotRead(start.error());
    const bool csv = isCsvInput(options, start.value());
    std::optional<DecodedText> decoded;
    std::size_t skip = 0;  // a byte-order mark before the text
    std::size_t room = 0;  // at most how many generals the input holds
    if (csv) {
        bool tabs = false;
        if (!input.bytes) {
            const Result<CsvLook> look = lookAtCsv(input);
            if (!look) return cannotRead(look.error());
            decoded = utf8SpreadsheetText(look->start, look->utf8, look->ascii);
            tabs = look->tabInFirstLine;
            room = look->lines;
            if (decoded) skip = decoded->byteOrderMark;
            if (!decoded) {
                Result<ByteString> file = readFile(input.path);
                if (!file) return cannotRead(file.error());
                read = std::move(file.value());
                input.bytes = read->view();
            }
        }
        if (!decoded) {
            Result<DecodedText> whole = decodeSpreadsheetText(*input.bytes);
            if (!whole) {
                reportError("import", trf("{1}：{2}。", {source, whole.error().message}) + untouched);
                return kExitFailed;
            }
            decoded = std::move(whole.value());
            const std::string_view text = decoded->utf8(*input.bytes);
            tabs = separatedByTabs(text.substr(0, text.find('\n')));
            room = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            input.bytes = text;
        }
        reportError("import", tabs ? trf("读取 {1}：按 {2}，各列以制表符分隔。", {source, decoded->encoding})
                                   : trf("读取 {1}：按 {2}，各列以逗号分隔。", {source, decoded->encoding}));
    } else {
        room = jsonGeneralsAtMost(input);
    }

    // The target is loaded first: the imported generals take the places of its
    // generals one by one as they are read, so that the two lists are never held
    // side by side. What the load found is told once the input has been read.
    const std::filesystem::path target = pathFromUtf8(options.file);
    std::error_code ec;
    std::optional<Result<LoadedFile>> existing;
    if (std::filesystem::exists(target, ec)) existing = loadSaveFile(target);
    GeneralList generals;
    if (existing && *existing) generals = std::move((*existing)->generals);
    const auto reload = [&] {
        Result<LoadedFile> again = existing ? loadSaveFile(target) : Result<LoadedFile>(LoadedFile{});
        return again ? std::move(again->generals) : GeneralList();
    };
    ImportSource from;
    from.spreadsheet = csv;
    from.takeAsIs = options.takeAsIs;
    from.codePage = decoded ? decoded->codePage : nullptr;
    ImportReviewer reviewer(generals, options.dryRun, room, reload, from);

    Status inputRead;
    Status imported;
    std::optional<std::int32_t> importedTrailer;  // a CSV file carries none
    if (csv) {
        CsvGeneralsReader reader(reviewer, from.codePage);
        CsvRead outcome = readCsvInPieces(input, skip, reader);
        inputRead = std::move(outcome.input);
        imported = std::move(outcome.contents);
    } else {
        JsonRead outcome = readJsonInPieces(input, reviewer);
        inputRead = std::move(outcome.input);
        imported = outcome.contents.status();
        if (outcome.contents) importedTrailer = outcome.contents.value();
    }
    input.bytes.reset();
    read.reset();
    decoded.reset();
    if (!inputRead) return cannotRead(inputRead.error());
    if (!imported) {
        std::string message = trf("{1}：{2}。", {source, imported.error().message});
        if (!csv && looksLikeCsv(start.value())) {
            message += (currentLanguage() == Language::English ? " " : "") +
                       std::string(tr("这像是 CSV 文件：要按 CSV 读取，请加上 --format csv。"));
        }
        reportError("import", message + untouched);
        return kExitFailed;
    }
    if (reviewer.count() == 0 && !options.allowEmpty) {
        reportError("import", trf("{1} 中没有武将：导入会删去 {2} 中的全部武将。确要如此，请加上 --allow-empty。",
                                  {source, options.file}) +
                                  untouched);
        return kExitFailed;
    }

    // An existing target must be a save file: a mistyped name must not overwrite
    // some other file. A CSV file carries no trailing value, so the target's is kept.
    std::int32_t trailerValue = importedTrailer.value_or(0);
    // The save then refuses a file that changed (or appeared) since it was looked at here.
    std::optional<FileIdentity> expected = FileIdentity{};
    std::int32_t beforeTrailer = 0;
    if (existing) {
        std::optional<LoadedFile> loaded = reportLoad("import", std::move(*existing), untouched);
        if (!loaded) return kExitFailed;
        if (!importedTrailer) trailerValue = loaded->trailerValue;
        expected = loaded->identity;
        beforeTrailer = loaded->trailerValue;
    }
    const ImportReview review = reviewer.finish(beforeTrailer, trailerValue);
    reportWarnings("import", review.warnings);
    if (!review.kept.empty()) {
        for (const std::string& cell : review.kept) reportError("import", trf("保留存档中的值：{1}。", {cell}));
        reportError("import", trf("以上 {1} 个单元格像是被电子表格改写过，保留了存档中的值；要照表格中的文本导入，请加上 --take-as-is。",
                                  {std::to_string(review.kept.size())}));
    }

    if (options.dryRun) {
        writeStdout(review.lines +
                    trf("试运行：导入 {1} 名武将将{2}。未写入任何文件。", {std::to_string(generals.size()), review.summary()}) +
                    "\n");
        return kExitOk;
    }
    if (existing && review.changesNothing()) {
        // Rewriting the file would change nothing in it but its time and its history.
        writeStdout(trf("{1} 中的武将已与 {2} 相同，未写入任何文件。", {options.file, source}) + "\n");
        return kExitOk;
    }
    Result<SaveOutcome> saved = saveGeneralsTo(target, generals, trailerValue,
                                               options.backup ? Backup::Yes : Backup::No, expected);
    if (!saved) {
        reportError("import", saved.error().message);
        return kExitFailed;
    }
    std::string summary =
        trf("已将 {1} 名武将写入 {2}：{3}", {std::to_string(generals.size()), options.file, review.summary()});
    if (saved->backupMade) summary = trf("{1}；原文件已备份为 {2}", {summary, pathToUtf8(backupPathFor(target))});
    if (!saved->keptVersion.empty()) summary = trf("{1}；原文件已存入备份历史：{2}", {summary, pathToUtf8(saved->keptVersion)});
    writeStdout(trf("{1}。", {summary}) + "\n");
    return exitAfterSave("import", options.file, saved.value());
}

}  // namespace

void addImportCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "import",
        std::string(tr("用 JSON 或 CSV 文件中的武将替换存档中的全部武将（存档不存在时新建），并说明改动了多少名武将的多少个字段；"
                       "什么都不改动时不写入文件。CSV 可以是 UTF-8（带不带 BOM 均可）、带 BOM 的 UTF-16（Excel 的“Unicode 文本”，以制表符分隔）、GBK 或 Big5"
                       "（Excel 和 WPS 在简体、繁体中文 Windows 上默认保存的 CSV），读取时在标准错误上说明按哪种编码读取；"
                       "表头可用英文字段名或编辑器中的名称，整数单元格为空时为 0，列表字段也可写列表中的名称。"
                       "CSV 中的单元格若是存档中的值被电子表格改写的样子（编码没有的字符变成了 ?、去掉了开头的 0、"
                       "改成科学计数法或加上千位分隔符、长数字被四舍五入、换行符变了），保留存档中的值，并列出这些单元格（--take-as-is 则照表格导入）。"
                       "新值的检查与 set 相同：编辑器的列表中没有的值、过长的文本、NUL 字符和游戏的代码页没有的字符照样写入，并给出警告")));
    auto options = std::make_shared<ImportOptions>();
    command->add_option("FILE", options->file, std::string(tr("存档文件（.bytes）")))->required();
    command->add_option("--from", options->from, std::string(tr("JSON 文件（export 的格式）或 CSV 文件；- 表示标准输入")))
        ->required();
    command->add_option("--format", options->format, std::string(tr("json 或 csv（默认按 --from 的扩展名 .json 或 .csv，其他扩展名和标准输入按内容判断）")))
        ->check(oneOf({"json", "csv"}));
    command->add_flag("--backup", options->backup, std::string(tr("先把原文件备份为 FILE.bak")));
    command->add_flag("--dry-run", options->dryRun, std::string(tr("只列出每处改动（格式同 sg8gen diff），不写入任何文件")));
    command->add_flag("--take-as-is", options->takeAsIs,
                      std::string(tr("CSV 中像是被电子表格改写过的单元格也照表格中的文本导入，只给出警告")));
    command->add_option("--keys", options->keys, std::string(tr("输出中的字段只写英文字段名（en）")))->check(oneOf({"en"}));
    command->add_flag("--allow-empty", options->allowEmpty, std::string(tr("允许导入没有武将的文件（会删去存档中的全部武将）")));
    command->callback([options, &exitCode] { exitCode = runImport(*options); });
}

}  // namespace sg8::cli
