#include "cli/commands.h"
#include "cli/console.h"
#include "cli/console_output.h"
#include "cli/csv_exchange.h"
#include "cli/exchange_encoding.h"
#include "cli/import_review.h"
#include "cli/json_exchange.h"
#include "cli/usage_text.h"
#include "data/catalog.h"
#include "data/file_io.h"
#include "data/save.h"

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
};

/// Whether the input is CSV: by --format, else by the name, else (standard
/// input) by its first character: a JSON file starts with {.
bool isCsvInput(const ImportOptions& options, std::string_view bytes)
{
    if (!options.format.empty()) return options.format == "csv";
    if (options.from != "-") return hasCsvExtension(options.from);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || bytes[first] != '{';
}

int runImport(const ImportOptions& options)
{
    const std::string untouched = nothingWritten(options.file);
    const std::string source = options.from == "-" ? std::string(tr("标准输入")) : options.from;
    std::optional<ByteString> read;
    if (options.from == "-") {
        std::string bytes;
        if (!readStandardInput(bytes)) {
            reportError("import", std::string(tr("无法读取标准输入。")) + untouched);
            return kExitFailed;
        }
        read = ByteString(std::move(bytes));
    } else {
        Result<ByteString> file = readFile(pathFromUtf8(options.from));
        if (!file) {
            reportError("import", trf("无法读取 {1}：{2}。", {options.from, file.error().message}) + untouched);
            return kExitFailed;
        }
        read = std::move(file.value());
    }

    const std::string_view input = read->view();
    Result<ExchangeFile> imported = ExchangeFile{};
    if (isCsvInput(options, input)) {
        Result<DecodedText> decoded = decodeSpreadsheetText(input);
        if (!decoded) {
            reportError("import", trf("{1}：{2}。", {source, decoded.error().message}) + untouched);
            return kExitFailed;
        }
        const std::string_view text = decoded->utf8(input);
        const bool tabs = text.substr(0, text.find('\n')).find('\t') != std::string_view::npos;
        reportError("import", tabs ? trf("读取 {1}：按 {2}，各列以制表符分隔。", {source, decoded->encoding})
                                   : trf("读取 {1}：按 {2}，各列以逗号分隔。", {source, decoded->encoding}));
        imported = readCsv(text);
    } else {
        imported = readJson(input);
    }
    read.reset();
    if (!imported) {
        reportError("import", trf("{1}：{2}。", {source, imported.error().message}) + untouched);
        return kExitFailed;
    }
    if (imported->generals.empty() && !options.allowEmpty) {
        reportError("import", trf("{1} 中没有武将：导入会删去 {2} 中的全部武将。确要如此，请加上 --allow-empty。",
                                  {source, options.file}) +
                                  untouched);
        return kExitFailed;
    }

    // An existing target must be a save file: a mistyped name must not overwrite
    // some other file. A CSV file carries no trailing value, so the target's is kept.
    const std::filesystem::path target = pathFromUtf8(options.file);
    std::int32_t trailerValue = imported->trailerValue.value_or(0);
    // The save then refuses a file that changed (or appeared) since it was looked at here.
    std::optional<FileIdentity> expected = FileIdentity{};
    GeneralList before;
    std::int32_t beforeTrailer = 0;
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        std::optional<LoadedFile> existing = loadForCommand("import", options.file, untouched);
        if (!existing) return kExitFailed;
        if (!imported->trailerValue) trailerValue = existing->trailerValue;
        expected = existing->identity;
        before = std::move(existing->generals);
        beforeTrailer = existing->trailerValue;
    }
    const ImportReview review = reviewImport(before, beforeTrailer, imported->generals, trailerValue, options.dryRun);
    before = GeneralList();
    reportWarnings("import", review.warnings);

    if (options.dryRun) {
        writeStdout(review.lines +
                    trf("试运行：导入 {1} 名武将将{2}。未写入任何文件。",
                        {std::to_string(imported->generals.size()), review.summary()}) +
                    "\n");
        return kExitOk;
    }
    Result<SaveOutcome> saved = saveGeneralsTo(target, imported->generals, trailerValue,
                                               options.backup ? Backup::Yes : Backup::No, expected);
    if (!saved) {
        reportError("import", saved.error().message);
        return kExitFailed;
    }
    std::string summary =
        trf("已将 {1} 名武将写入 {2}：{3}", {std::to_string(imported->generals.size()), options.file, review.summary()});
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
        std::string(tr("用 JSON 或 CSV 文件中的武将替换存档中的全部武将（存档不存在时新建），并说明改动了多少名武将的多少个字段。"
                       "CSV 可以是 UTF-8（带不带 BOM 均可）、带 BOM 的 UTF-16（Excel 的“Unicode 文本”，以制表符分隔）或 GBK"
                       "（Excel 和 WPS 在中文 Windows 上默认保存的 CSV），读取时在标准错误上说明按哪种编码读取；"
                       "表头可用英文字段名或编辑器中的名称。电子表格改写过的文本（去掉开头的 0、改成科学计数法、换了换行符）给出警告")));
    auto options = std::make_shared<ImportOptions>();
    command->add_option("FILE", options->file, std::string(tr("存档文件（.bytes）")))->required();
    command->add_option("--from", options->from, std::string(tr("JSON 文件（export 的格式），或以 .csv 结尾的 CSV 文件；- 表示标准输入")))
        ->required();
    command->add_option("--format", options->format, std::string(tr("json 或 csv（默认按 --from 的扩展名；标准输入按内容判断）")))
        ->check(oneOf({"json", "csv"}));
    command->add_flag("--backup", options->backup, std::string(tr("先把原文件备份为 FILE.bak")));
    command->add_flag("--dry-run", options->dryRun, std::string(tr("只列出每处改动（格式同 sg8gen diff），不写入任何文件")));
    command->add_flag("--allow-empty", options->allowEmpty, std::string(tr("允许导入没有武将的文件（会删去存档中的全部武将）")));
    command->callback([options, &exitCode] { exitCode = runImport(*options); });
}

}  // namespace sg8::cli
