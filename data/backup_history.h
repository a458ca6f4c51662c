#pragma once

#include "data/error.h"
#include "data/file_identity.h"
#include "data/file_io.h"
#include "data/save.h"
#include "data/text.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sg8 {

/// How many versions of one save file its history keeps.
inline constexpr std::size_t kKeptVersions = 50;

/// The folder that holds the backup history of every save file: SG8GEN_BACKUP_DIR
/// when it is set; otherwise %LOCALAPPDATA%\sg8gen\backups on Windows and
/// $XDG_DATA_HOME/sg8gen/backups (~/.local/share/sg8gen/backups by default)
/// elsewhere. Empty when none of them is known, and when SG8GEN_BACKUP_DIR is a
/// relative path: like the XDG base-directory variables, it must be absolute.
std::filesystem::path backupRoot();

/// Why backupRoot is empty though SG8GEN_BACKUP_DIR is set (it is relative), as a
/// sentence without its final stop; empty when nothing is wrong with it.
std::string backupRootProblem();

/// The history folder of one save file: the file's name and a short hash of its
/// absolute path, so that two files of the same name keep apart. A name too long
/// for a folder's name beside the hash is cut (at a whole character); the hash
/// stays. The folder is made readable by its owner alone.
std::filesystem::path historyFolderFor(const std::filesystem::path& saveFile);

/// One kept version of a save file.
struct BackupVersion {
    std::filesystem::path path;
    std::string time;                     ///< "2026-12-11 15:30:12": when the save that kept it ran (local time)
    /// "2026-12-11 15:28:40": when the game or the editor wrote this version, the
    /// time the save file had when it was kept (local time); empty when unknown.
    std::string savedTime;
    std::uint64_t size = 0;               ///< in bytes
    /// The count of generals its first values announce; nothing when they don't
    /// read as a save file's.
    std::optional<std::size_t> generals;
};

/// The versions of a save file's history, newest first. Each version's count of
/// generals is read from its first values, never by loading it whole.
std::vector<BackupVersion> listBackupVersions(const std::filesystem::path& saveFile);

/// Keeps `bytes`, the save file as it is before a save replaces it, as the newest
/// version of its history, unless the newest version already holds these bytes.
/// The version takes the save file's modification time, when it has one.
/// The version is written to a temporary file and renamed into place, so a failure
/// lists no partial version. Gives the version's path, or an empty path when
/// nothing needed keeping.
Result<std::filesystem::path> keepBackupVersion(const std::filesystem::path& saveFile, const ByteString& bytes);

/// The same for bytes that `produce` writes piece by piece (`size` of them): a
/// save's new bytes that another program's version took the place of.
Result<std::filesystem::path> keepProducedInHistory(const std::filesystem::path& saveFile, std::uint64_t size,
                                                    const std::function<Status(const PieceWriter&)>& produce);

/// The same for the save file as it stands on disk, copied piece by piece so that
/// it is never held whole. `seen` is what the save found the file to be (its size
/// and hash): when the bytes copied turn out to be others (the game wrote
/// meanwhile), no version is kept and the error's step is Step::FileChanged.
Result<std::filesystem::path> keepFileInHistory(const std::filesystem::path& saveFile, const FileIdentity& seen);

/// What replaceFileWith needs to copy the file at `source`, which the caller found
/// to be `seen`, piece by piece; bytes other than those fail the copy with
/// Step::FileChanged.
std::function<Status(const PieceWriter&)> copyOfFileAsSeen(const std::filesystem::path& source,
                                                           const FileIdentity& seen);

/// The same for a copy of the save file that stands at `copy` (another program's
/// version of it, exchanged out by a save), found to be `seen`.
Result<std::filesystem::path> keepCopyInHistory(const std::filesystem::path& saveFile, const std::filesystem::path& copy,
                                                const FileIdentity& seen);

/// The newest version in the save file's history; empty when there is none.
std::filesystem::path newestBackupVersion(const std::filesystem::path& saveFile);

/// The lock that keeps two saves of one file apart, by this process or another:
/// a lock file in the file's history folder, waited for up to `patience`. No lock
/// (and no error) where no history folder can be found; an error when
/// SG8GEN_BACKUP_DIR names none that can be used (backupRootProblem).
Result<FileLock> lockSavesOf(const std::filesystem::path& saveFile,
                             std::chrono::milliseconds patience = std::chrono::seconds(30));

/// Removes all but the newest `keep` versions, and temporary files that killed
/// saves left in the history folder (as replaceFile removes them beside a file).
void pruneBackupHistory(const std::filesystem::path& saveFile, std::size_t keep = kKeptVersions);

/// Puts a kept version (or any save file at `version`) back in place of the save
/// file through the safe save: the file being replaced goes into the history
/// first, so a restore can itself be undone. A version that isn't a loadable save
/// file is refused and nothing is written. `expected` is what the caller knows the
/// save file to be, as for saveGeneralsTo.
Result<SaveOutcome> restoreBackupVersion(const std::filesystem::path& saveFile, const std::filesystem::path& version,
                                         const std::optional<FileIdentity>& expected = std::nullopt);

}  // namespace sg8
