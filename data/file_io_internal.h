#pragma once

// Shared by the platform parts of the file layer; not for use outside data/.

#include "data/file_io.h"

#include <cstdint>
#include <string>

namespace sg8 {

/// The system error code a test wants this operation to fail with, or 0.
int injectedFault(IoStep step);

/// Why a system call failed, as a platform layer tells it: the common causes by
/// kind, anything else in the system's own words.
struct SystemReason {
    enum class Cause {
        Other,
        NoName,
        NotFound,
        PermissionDenied,
        DiskFull,
        InUse,
        ReadOnlyFile,
        ReadOnlyDisk,
        PathTooLong,
        IsFolder,
        NotRegularFile,   ///< systemText says what it is instead
        TooLarge,         ///< systemText holds the size in bytes
        OwnedByAnother,   ///< a file that belongs to another user and isn't writable for this one
        NameTaken,        ///< something of that name is already there
        IsLink,           ///< a symbolic link where the program follows none
    };
    Cause cause = Cause::Other;
    std::string systemText;  ///< the system's own words, for Cause::Other (see the causes for others)
    long code = 0;           ///< errno or the Windows error code

    static SystemReason of(Cause cause) { return SystemReason{cause, {}, 0}; }
};

/// The reason in the words the messages use.
std::string reasonText(const SystemReason& reason);

/// The reason a file can't be read as a save: not a regular file, or larger
/// than kLargestReadableFile; Cause::Other when it can be.
SystemReason unreadableKind(bool regular, const char* whatInstead, std::uint64_t size);

/// ".sg8-<8 hex digits>-<16 hex digits>.tmp": the fixed-length name of a temporary
/// file that a replace writes beside its target, whatever the target's name; the
/// first digits are the id of the process that writes it.
std::filesystem::path temporaryName();

/// This process's id, as temporary names carry it.
std::uint32_t currentProcessId();

/// Whether a process of this id runs (one this user may not look at counts as running).
bool processIsRunning(std::uint32_t id);

/// How long a replace retries, on Windows, while another program (an antivirus,
/// an indexer) holds the fresh file for a moment.
inline constexpr int kReplaceRetries = 6;

// The file layer's messages, built here for every platform. Each names the file
// the caller named (never a temporary beside it) by its name alone.

/// "无法读取“NAME”：<reason>（<step>时出错）"
Error readError(IoStep step, const std::filesystem::path& path, const SystemReason& reason);

/// "无法写入“NAME”：<reason>（<step>时出错）"; the caller says what was left as it was.
Error writeError(IoStep step, const std::filesystem::path& target, const SystemReason& reason);

/// The new file is in place but its folder could not be synced to disk.
Error notDurableError(const std::filesystem::path& target, const SystemReason& reason);

/// Replacing failed after the old file was gone: the new bytes are only in the temporary file.
Error keptTemporaryError(const std::filesystem::path& target, const std::filesystem::path& temporary,
                         const SystemReason& reason);

/// Replacing in place failed part way: the file's old contents are in `safeCopy`.
Error inPlaceError(IoStep step, const std::filesystem::path& target, const SystemReason& reason,
                   const std::string& safeCopy);

/// The file exchanged out of the target's place could not be told to be the one
/// the caller knew, nor kept (`why`); it stays at `replaced`.
Error replacedKeptError(const std::filesystem::path& target, const std::filesystem::path& replaced, Error why);

/// The lock that keeps two saves of `lockedFor` apart couldn't be had: `busy`
/// when another save held it all the while.
Error lockError(const std::filesystem::path& lockedFor, const std::filesystem::path& lockFile,
                const SystemReason& reason, bool busy);

/// Removes the temporary files that killed saves left beside `target`: one whose
/// name carries a process that no longer runs at once, one of an older save
/// (no process in its name) once it is an hour old. A running save's own is never
/// removed. Anything else is left alone; a file that can't be removed is left too.
void removeStaleTemporaries(const std::filesystem::path& target);

}  // namespace sg8
