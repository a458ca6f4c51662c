#pragma once

#include "data/error.h"
#include "data/file_identity.h"
#include "data/text.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>

namespace sg8 {

/// The I/O operations of the file layer (Step::OpenForReading to Step::WriteInPlace),
/// each a place where a test can make it fail.
using IoStep = Step;

/// Test seam: asked before every I/O operation of the file layer (on any thread);
/// a non-zero answer is the system error code with which that operation then fails.
/// An empty function (the default) injects nothing.
using FaultInjector = std::function<int(IoStep)>;
void setFaultInjector(FaultInjector injector);

/// A system error (from std::filesystem) in the words the file layer's messages
/// use: in Chinese for the common causes, never the system's English text.
std::string systemErrorText(const std::error_code& code);

/// Paths are native paths; these convert to and from UTF-8 on every platform.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string pathToUtf8(const std::filesystem::path& path);

/// “NAME”: a file as messages name it, by its name alone (the whole path when it has no name).
std::string quotedFileName(const std::filesystem::path& path);

/// The largest file the file layer reads: far more than any save file holds. A
/// larger one is refused, its size named, before anything is allocated for it.
inline constexpr std::uint64_t kLargestReadableFile = std::uint64_t{1} << 30;

// Every read below refuses, before reading a byte, anything that isn't a regular
// file (a named pipe, a device, a socket) and a file over kLargestReadableFile.

/// The whole contents of a file; empty when it can't be read or is empty.
ByteString readWholeFile(const std::filesystem::path& path);

/// The whole contents of a file, or why it couldn't be read.
Result<ByteString> readFile(const std::filesystem::path& path);

/// Reads the file piece by piece, handing each to `onPiece` until the end or until
/// `onPiece` answers false; the file is never held whole. An error when it can't be
/// read. `node`, when given, is told which file was read.
Status readFileInPieces(const std::filesystem::path& path, const std::function<bool(std::string_view)>& onPiece,
                        FileNode* node = nullptr);

/// The node of the regular file at `path`, symbolic links followed; nothing when
/// no regular file is there.
std::optional<FileNode> fileNodeOf(const std::filesystem::path& path);

/// The node of the regular file that is itself at `path`: nothing when a symbolic
/// link, anything else or nothing is there.
std::optional<FileNode> regularFileNodeAt(const std::filesystem::path& path);

/// The path of the file that `path` leads to: a symbolic link in its last part is
/// followed (a link to a link too); the folders are left as they are named.
std::filesystem::path resolveLinks(const std::filesystem::path& path);

/// Whether the file at `path` holds exactly `bytes`, compared piece by piece as it
/// is read; an error when it can't be read.
Result<bool> fileHolds(const std::filesystem::path& path, std::string_view bytes);

/// Creates or empties the file and writes the parts in order, in place. A failed
/// write leaves what was written before it; saves use replaceFile instead.
bool writeWholeFile(const std::filesystem::path& path, std::initializer_list<ByteString> parts);

/// Moves the file to the target name or, failing that, copies it over the target
/// and deletes the source.
bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// Replaces the file at `target` by `bytes` so that, whatever fails, the target
/// holds either its old bytes or all the new ones: a temporary file in the same
/// folder is written, flushed to disk and renamed over the target. The target's
/// permission bits are kept; a target that is a symbolic link keeps the link and
/// the file it points to is replaced. A failure removes the temporary file and
/// says which step failed and why. After a replace, temporary files of the same
/// target that a killed save left more than an hour ago are removed.
Status replaceFile(const std::filesystem::path& target, const ByteString& bytes);

/// Writes the next piece of a new file for replaceFileWith; false when the write
/// failed (the replace then fails at its write step).
using PieceWriter = std::function<bool(std::string_view)>;

/// What a replace is told of the file it replaces, beyond the new bytes.
struct ReplaceGuard {
    /// Asked right before the new file takes the old one's place, after it is
    /// written and flushed, where the system can't hand back what it replaced:
    /// false stops the replace with Step::FileChanged and nothing is replaced.
    std::function<bool()> stillAsSeen;
    /// Where the system exchanges the two files (renameat2 on Linux, ReplaceFileW
    /// with a backup name on Windows), handed the file that was replaced, whole
    /// under a name of its own, right after the exchange: a file other than the one
    /// the caller knew is another program's version. An error keeps that file where
    /// it is and is the replace's; otherwise the file is removed afterwards.
    std::function<Status(const std::filesystem::path& replaced)> onReplaced;
    /// Where a rename would split a file with other names (hard links) or give it
    /// an owner or group this user can't set back, write the new bytes into the
    /// file itself instead (flushed; the caller reads them back). Only for a file
    /// whose old contents are safe elsewhere: `safeCopy` names where, for the
    /// message when the writing fails.
    bool inPlaceWhereNeeded = false;
    std::string safeCopy;
    /// For a copy of another file (a .bak, a history version): the new file gets
    /// that file's permission bits, never wider than a new file's usual ones.
    std::filesystem::path permissionsFrom;
    /// The file the caller looked at, when it did. The target is then taken as it
    /// is named (no link followed again), and what is replaced or written in
    /// place must be that very file: a regular file of this node. Anything else
    /// (a symbolic link put in its place, another file renamed over it) stops the
    /// replace with Step::FileChanged, and what was found is left where it was.
    std::optional<FileNode> node;
};

/// replaceFile for bytes that come piece by piece (a copy of another file, never
/// held whole): `produce` writes them through the writer it is handed. When it
/// returns an error, nothing is replaced, the temporary file is removed and its
/// error is the replace's.
Status replaceFileWith(const std::filesystem::path& target, const std::function<Status(const PieceWriter&)>& produce,
                       const ReplaceGuard& guard = {});

/// An exclusive advisory lock on a lock file (created when missing), held while
/// the object lives: flock on POSIX, LockFileEx on Windows. Another holder is
/// waited for up to `patience`.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    /// The lock, or why it couldn't be had (Step::Lock), naming `lockedFor`.
    static Result<FileLock> acquire(const std::filesystem::path& lockFile, const std::filesystem::path& lockedFor,
                                    std::chrono::milliseconds patience);

private:
    std::intptr_t handle_ = -1;
};

}  // namespace sg8
