#include "cli/commands.h"
#include "cli/console.h"
#include "data/backup_history.h"
#include "data/catalog.h"
#include "data/file_io.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace sg8::cli {
namespace {

// A path as one cell of the table: as it is, unless it holds a control character
// (a newline would start a new row, a tab a new column) or begins with a double
// quote; then in double quotes, with \n, \t, \r, \", \\ and \xHH for the rest.
std::string pathCell(const std::string& path)
{
    const bool plain = (path.empty() || path.front() != '"') &&
                       std::none_of(path.begin(), path.end(), [](char c) {
                           return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
                       });
    if (plain) return path;
    std::string cell = "\"";
    for (const char c : path) {
        switch (c) {
        case '\n': cell += "\\n"; break;
        case '\t': cell += "\\t"; break;
        case '\r': cell += "\\r"; break;
        case '"': cell += "\\\""; break;
        case '\\': cell += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
                cell += escaped;
            } else {
                cell += c;
            }
        }
    }
    return cell + "\"";
}

int runBackups(const std::string& file)
{
    if (const std::string problem = backupRootProblem(); !problem.empty()) {
        reportError("backups", trf("{1}。", {problem}));
        return kExitFailed;
    }
    std::string table = std::string(tr("时间\t武将数\t大小（字节）\t路径")) + "\n";
    for (const BackupVersion& version : listBackupVersions(pathFromUtf8(file))) {
        table += version.time + "\t" + (version.generals ? std::to_string(*version.generals) : std::string()) + "\t" +
                 std::to_string(version.size) + "\t" + pathCell(pathToUtf8(version.path)) + "\n";
    }
    if (!writeStdout(table)) {
        reportError("backups", tr("写入标准输出失败。"));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

void addBackupsCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "backups", std::string(tr("列出存档的备份历史（每次保存前原文件都会存入其中，最多保留最近 50 份）：表头一行，之后每份一行，"
                                  "最新的在前，各列以制表符分隔：时间、武将数（无法载入时留空）、大小（字节）、路径。"
                                  "路径中含有换行、制表符等控制字符或以双引号开头时，整个路径加上双引号，"
                                  "其中的换行、制表符、回车、双引号和反斜杠写作 \\n、\\t、\\r、\\\"、\\\\，其他控制字符写作 \\xHH")));
    auto file = std::make_shared<std::string>();
    command->add_option("FILE", *file, std::string(tr("存档文件（.bytes）")))->required();
    command->callback([file, &exitCode] { exitCode = runBackups(*file); });
}

}  // namespace sg8::cli
