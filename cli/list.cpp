/*
 * Implements the list subcommand. It loads the save through loadForCommand and builds one
 * tab-separated table in memory: a header row of translated column names, then one row of cells
 * per general in file order. The table is written to standard output in a single call, and a
 * failed load or a failed write returns kExitFailed.
 */
#include "cli/commands.h"
#include "cli/console.h"
#include "data/catalog.h"
#include "data/general_row.h"

#include <memory>
#include <string>

namespace sg8::cli {
namespace {

// A tab or line break inside a cell would break the one-line-per-general table.
std::string tableCell(std::string cell)
{
    // Each tab, CR or LF becomes a space, so a cell "a\tb" prints as "a b" and every row keeps the
    // same number of columns.
    for (char& c : cell) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return cell;
}

int runList(const std::string& file)
{
    std::optional<LoadedFile> loaded = loadForCommand("list", file);
    if (!loaded) return kExitFailed;

    std::string table;
    for (const std::string_view header : kGeneralColumnHeaders) {
        // The tab goes before each header but the first, so the row ends without a trailing tab.
        if (!table.empty()) table += '\t';
        table += tr(header);
    }
    table += '\n';
    for (const CustomGeneral& general : loaded->generals) {
        const std::array<std::string, 10> cells = generalRowCells(general);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) table += '\t';
            table += tableCell(cells[i]);
        }
        table += '\n';
    }
    if (!writeStdout(table)) {
        reportError("list", tr("写入标准输出失败。"));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

void addListCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "list", std::string(tr("列出存档中的武将：表头一行，之后每名武将一行，各列以制表符分隔，与主窗口的列表相同")));
    auto file = std::make_shared<std::string>();
    command->add_option("FILE", *file, std::string(tr("存档文件（.bytes）")))->required();
    // The shared_ptr keeps the string that the option is bound to alive until the callback runs
    // after parsing.
    command->callback([file, &exitCode] { exitCode = runList(*file); });
}

}  // namespace sg8::cli
