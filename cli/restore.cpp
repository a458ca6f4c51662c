/*
 * Implements restore: it replaces a save file with a version kept in its backup history, or with
 * the file that --from names. It first checks the backup root and reads the identity of the target
 * as it is now. Without --from, it walks the listed versions for one whose contents differ from
 * that identity. That identity then goes to restoreBackupVersion, and the outcome is passed to
 * exitAfterSave. Each failure before the restore call appends the nothing-written note.
 */
#include "cli/commands.h"
#include "cli/console.h"
#include "data/backup_history.h"
#include "data/catalog.h"
#include "data/file_io.h"

#include <memory>
#include <string>

namespace sg8::cli {
namespace {

struct RestoreOptions {
    std::string file;
    std::string from;
};

int runRestore(const RestoreOptions& options)
{
    // This note is built once and appended to each report that ends before restoreBackupVersion is
    // called.
    const std::string untouched = nothingWritten(options.file);
    const std::filesystem::path target = pathFromUtf8(options.file);
    if (const std::string problem = backupRootProblem(); !problem.empty()) {
        reportError("restore", trf("{1}。", {problem}) + untouched);
        return kExitFailed;
    }

    // What the file is now: the restore refuses to replace anything else.
    const Result<FileIdentity> current = readFileIdentity(target);
    // A target that can't be read ends the command here, before any version is looked at.
    if (!current) {
        reportError("restore", trf("无法读取 {1}：{2}。", {options.file, current.error().message}) + untouched);
        return kExitFailed;
    }
    // With --from, the given path is used as it stands. It is not compared with the history or
    // with the current contents.
    std::filesystem::path version = pathFromUtf8(options.from);
    if (options.from.empty()) {
        const std::vector<BackupVersion> versions = listBackupVersions(target);
        if (versions.empty()) {
            reportError("restore", trf("{1} 没有备份历史（见 sg8gen backups）。", {options.file}) + untouched);
            return kExitFailed;
        }
        // The newest version that isn't what the file holds now: after a refused
        // save the newest version is the file itself.
        version.clear();
        // Versions are tried in the order listBackupVersions returns them. One whose identity
        // can't be read is passed over.
        for (const BackupVersion& candidate : versions) {
            const Result<FileIdentity> kept = readFileIdentity(candidate.path);
            if (kept && !kept->sameContents(current.value())) {
                version = candidate.path;
                break;
            }
        }
        // For example, with three versions that all match the file, the message reports 3 and
        // nothing is restored.
        if (version.empty()) {
            reportError("restore", trf("备份历史中的 {1} 个版本都与 {2} 现在的内容相同，无可恢复。",
                                       {std::to_string(versions.size()), options.file}) +
                                       untouched);
            return kExitFailed;
        }
    }

    // The identity read above goes with the request, tying the replacement to the file as it was
    // read.
    const Result<SaveOutcome> restored = restoreBackupVersion(target, version, current.value());
    if (!restored) {
        // Unlike the earlier reports, this one carries no nothing-written note.
        reportError("restore", trf("无法恢复 {1}：{2}", {options.file, restored.error().message}));
        return kExitFailed;
    }
    std::string summary = trf("已用 {1} 恢复 {2}。", {pathToUtf8(version), options.file}) + "\n";
    // keptVersion is empty when the replaced file was not stored in the history.
    if (!restored->keptVersion.empty()) {
        summary += trf("被替换的文件已存入备份历史：{1}（可再用 restore 换回）。", {pathToUtf8(restored->keptVersion)}) + "\n";
    }
    writeStdout(summary);
    return exitAfterSave("restore", options.file, restored.value());
}

}  // namespace

void addRestoreCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "restore", std::string(tr("用备份历史中最新的一份（或 --from 指定的文件）替换存档；被替换的文件先存入备份历史，"
                                  "所以恢复也可以再恢复回去")));
    auto options = std::make_shared<RestoreOptions>();
    command->add_option("FILE", options->file, std::string(tr("存档文件（.bytes）")))->required();
    command->add_option("--from", options->from, std::string(tr("要恢复的那一份（sg8gen backups 列出的路径，或任何存档文件）")));
    // The shared_ptr keeps the bound options alive until the callback runs after parsing.
    command->callback([options, &exitCode] { exitCode = runRestore(*options); });
}

}  // namespace sg8::cli
