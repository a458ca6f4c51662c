/*
 * Export subcommand: loads a save file and writes all its generals as JSON or CSV. Output goes
 * either to standard output or into a new file that replaces the target whole. Writing goes
 * through an ExchangeOutput whose sink is chosen just before writing, so chunks stream out as they
 * are made rather than the whole file being held.
 */
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/console_output.h"
#include "cli/csv_exchange.h"
#include "cli/json_exchange.h"
#include "cli/usage_text.h"
#include "data/catalog.h"
#include "data/file_io.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sg8::cli {
namespace {

struct ExportOptions {
    std::string file;
    std::string out;
    std::string format;  ///< "json", "csv", or empty: by the extension of `out`, JSON otherwise
    std::string keys;    ///< "zh" (the editor's labels) or "en", for the CSV header
};

// A missing output file makes `equivalent` fail with an error code, so a new file never counts as
// the save itself.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(pathFromUtf8(a), pathFromUtf8(b), ec) && !ec;
}

int runExport(const ExportOptions& options)
{
    // Checked before loading so an export can never overwrite the save it reads.
    if (!options.out.empty() && options.out != "-" && sameFile(options.file, options.out)) {
        reportError("export", tr("输出文件就是存档文件本身：未写入任何文件。"));
        return kExitUsage;
    }
    std::optional<LoadedFile> loaded = loadForCommand("export", options.file);
    if (!loaded) return kExitFailed;

    const bool toStdout = options.out.empty() || options.out == "-";
    // An explicit format wins; otherwise the name decides. Standard output has no ".csv" name, so
    // it gets JSON.
    const bool csv = options.format.empty() ? hasCsvExtension(options.out) : options.format == "csv";
    // Written as it is made: to standard output, or into the new file that then
    // replaces the old one whole, or not at all.
    ExchangeOutput out;
    auto write = [&] {
        if (csv) {
            writeCsv(loaded->generals, options.keys == "en" ? CsvHeader::Keys : CsvHeader::Labels, out);
        } else {
            writeJson(loaded->generals, loaded->trailerValue, out);
        }
        // The last flush hands over what is left below a chunk; false if the sink failed at any
        // point.
        return out.flush();
    };

    if (toStdout) {
        out.sink = [](std::string_view chunk) { return writeOutput(OutputStream::Out, chunk); };
        const bool written = write();
        // Warnings are reported even when the write failed.
        reportWarnings("export", out.warnings);
        if (!written) {
            reportError("export", tr("写入标准输出失败。"));
            return kExitFailed;
        }
        return kExitOk;
    }
    const Status replaced = replaceFileWith(pathFromUtf8(options.out), [&](const PieceWriter& writer) -> Status {
        // The sink is set inside the callback so chunks go to the new file's writer. A failed
        // write becomes an error marked as a write step, and the message then says the old file is
        // untouched.
        out.sink = writer;
        if (write()) return Status();
        Error error;
        error.message = trf("无法写入 {1}", {options.out});
        error.step = Step::Write;
        return error;
    });
    reportWarnings("export", out.warnings);
    if (!replaced) {
        reportError("export", trf("{1}。{2} 未改动。", {replaced.error().message, options.out}));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

void addExportCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "export", std::string(tr("导出存档中的全部武将：JSON（默认）或带 BOM 的 UTF-8 CSV，写到标准输出或 -o 指定的文件。"
                                 "CSV 的表头是编辑器中的名称（--keys en 时为英文字段名）；以 =、+、-、@、制表符、回车或 ' 开头的文本前加一个 '，"
                                 "免得电子表格把它当成公式，import 时会去掉这个 '")));
    // Shared so the options outlive this function inside the callback that captures them by value.
    auto options = std::make_shared<ExportOptions>();
    command->add_option("FILE", options->file, std::string(tr("存档文件（.bytes）")))->required();
    command->add_option("-o,--output", options->out, std::string(tr("输出文件（默认或 - 时写到标准输出）")));
    command->add_option("--format", options->format, std::string(tr("json 或 csv（默认 json；输出文件以 .csv 结尾时为 csv）")))
        ->check(oneOf({"json", "csv"}));
    command->add_option("--keys", options->keys, std::string(tr("CSV 表头用 zh（编辑器中的名称，默认）或 en（英文字段名）")))
        ->check(oneOf({"zh", "en"}));
    // `exitCode` is captured by reference and must outlive parsing.
    command->callback([options, &exitCode] { exitCode = runExport(*options); });
}

}  // namespace sg8::cli
