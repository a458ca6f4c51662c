#include "data/fatal.h"
#include "data/file_io_internal.h"
#include "data/large_pages.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <new>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sg8 {
namespace {

namespace fs = std::filesystem;

// Each system call of the file layer goes through here, so that a test can fail
// any one of them.
template <typename Call>
auto guarded(IoStep step, Call call) -> decltype(call())
{
    if (const int fault = injectedFault(step)) {
        errno = fault;
        return -1;
    }
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

SystemReason systemReason(int code)
{
    using Cause = SystemReason::Cause;
    switch (code) {
    case ENOENT:
    case ENOTDIR: return {Cause::NotFound, {}, code};
    case EACCES:
    case EPERM: return {Cause::PermissionDenied, {}, code};
    case ENOSPC:
    case EDQUOT: return {Cause::DiskFull, {}, code};
    case ETXTBSY:
    case EBUSY: return {Cause::InUse, {}, code};
    case EROFS: return {Cause::ReadOnlyDisk, {}, code};
    case ENAMETOOLONG: return {Cause::PathTooLong, {}, code};
    case EISDIR: return {Cause::IsFolder, {}, code};
    case EEXIST: return {Cause::NameTaken, {}, code};
    case ELOOP: return {Cause::IsLink, {}, code};
    // Anything rarer by its number: the system's own text is English.
    default: return {Cause::Other, {}, code};
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

FileNode nodeOf(const struct stat& info)
{
    return FileNode{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<FileNode> fileNodeOf(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return nodeOf(info);
}

std::optional<FileNode> regularFileNodeAt(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return nodeOf(info);
}

namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISFIFO(mode)) return N_("命名管道");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return N_("设备文件");
    if (S_ISSOCK(mode)) return N_("套接字");
    return N_("特殊文件");
}

// Opens the file for reading; `size` is what it says of its size. Only a regular
// file of a size a save could have is opened: the open itself doesn't wait (a
// named pipe with no writer would hold it for ever), and nothing is read before
// the kind and size are known.
Status openForReading(const fs::path& path, FileDescriptor& fd, std::size_t& size, FileNode* node = nullptr)
{
    if (path.empty()) return readError(IoStep::OpenForReading, path, SystemReason::of(SystemReason::Cause::NoName));
    fd.reset(guarded(IoStep::OpenForReading,
                     [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }));
    if (fd.get() < 0) {
        // A socket can't be opened at all: it is named for what it is.
        const int code = errno;
        struct stat special {};
        if (::stat(path.c_str(), &special) == 0 && !S_ISREG(special.st_mode) && !S_ISDIR(special.st_mode)) {
            return readError(IoStep::OpenForReading, path, unreadableKind(false, kindOf(special.st_mode), 0));
        }
        return readError(IoStep::OpenForReading, path, systemReason(code));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return readError(IoStep::Read, path, systemReason(errno));
    if (S_ISDIR(info.st_mode)) return readError(IoStep::Read, path, systemReason(EISDIR));
    const SystemReason refused =
        unreadableKind(S_ISREG(info.st_mode), kindOf(info.st_mode), static_cast<std::uint64_t>(info.st_size));
    if (refused.cause != SystemReason::Cause::Other) return readError(IoStep::OpenForReading, path, refused);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    size = static_cast<std::size_t>(info.st_size);
    if (node) *node = nodeOf(info);
    return Status();
}

// Hands each piece read to `onPiece` until the end or until `onPiece` answers false.
template <typename OnPiece>
Status readPieces(const fs::path& path, OnPiece onPiece, FileNode* node)
{
    FileDescriptor fd;
    std::size_t size = 0;
    if (Status opened = openForReading(path, fd, size, node); !opened) return opened;

    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const std::unique_ptr<char[]> buffer(new char[kPiece]);
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = guarded(IoStep::Read, [&] { return ::read(fd.get(), buffer.get(), kPiece); });
        if (n < 0) return readError(IoStep::Read, path, systemReason(errno));
        total += static_cast<std::uint64_t>(n);
        if (total > kLargestReadableFile) return readError(IoStep::Read, path, unreadableKind(true, "", total));
        if (n == 0 || !onPiece(std::string_view(buffer.get(), static_cast<std::size_t>(n)))) break;
    }
    return Status();
}

}  // namespace

Result<ByteString> readFile(const fs::path& path)
{
    FileDescriptor fd;
    std::size_t size = 0;
    if (Status opened = openForReading(path, fd, size); !opened) return opened.error();

    // Read straight into the contents, sized by what the file says and grown when
    // it turns out longer (a file that is being written, a special file).
    std::string contents;
    std::size_t filled = 0;
    std::size_t want = size > 0 ? size + 1 : std::size_t{1} << 16;
    for (;;) {
        if (contents.size() < filled + want) {
            try {
                contents.reserve(filled + want);
                preferLargePages(contents.data(), contents.capacity());  // before the pages are touched
                contents.resize(filled + want);
            } catch (const std::bad_alloc&) {
                reportOutOfMemory(filled + want);
            }
        }
        const ssize_t n = guarded(IoStep::Read, [&] { return ::read(fd.get(), contents.data() + filled, want); });
        if (n < 0) return readError(IoStep::Read, path, systemReason(errno));
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        // A file that grows while it is read is bounded like one that is large to begin with.
        if (filled > kLargestReadableFile) {
            return readError(IoStep::Read, path,
                             unreadableKind(true, "", static_cast<std::uint64_t>(filled)));
        }
        want = contents.size() - filled;
        if (want == 0) want = std::max<std::size_t>(filled, 1 << 16);
    }
    contents.resize(filled);
    return ByteString(std::move(contents));
}

Status readFileInPieces(const fs::path& path, const std::function<bool(std::string_view)>& onPiece, FileNode* node)
{
    return readPieces(path, onPiece, node);
}

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = guarded(IoStep::Write, [&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool writeWholeFile(const fs::path& path, std::initializer_list<ByteString> parts)
{
    if (path.empty()) return false;
    FileDescriptor fd(guarded(IoStep::CreateTemporary, [&] {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }));
    if (fd.get() < 0) return false;
    for (const ByteString& part : parts) {
        if (!writeAll(fd.get(), part.view())) return false;
    }
    return ::close(fd.release()) == 0;
}

bool moveFile(const fs::path& from, const fs::path& to)
{
    if (from.empty() || to.empty()) return false;
    if (guarded(IoStep::Rename, [&] { return ::rename(from.c_str(), to.c_str()); }) == 0) return true;
    Result<ByteString> contents = readFile(from);
    if (!contents || !writeWholeFile(to, {contents.value()})) return false;
    ::unlink(from.c_str());
    return true;
}

namespace {

// Copies the extended attributes (and with them the ACLs) of the file at `from`
// onto the open file; those this user may not set are left out.
void copyExtendedAttributes(const fs::path& from, int to)
{
    const ssize_t listSize = ::listxattr(from.c_str(), nullptr, 0);
    if (listSize <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(listSize));
    const ssize_t listed = ::listxattr(from.c_str(), names.data(), names.size());
    if (listed <= 0) return;
    for (std::size_t at = 0; at < static_cast<std::size_t>(listed);) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        const ssize_t valueSize = ::getxattr(from.c_str(), name, nullptr, 0);
        if (valueSize < 0) continue;
        std::vector<char> value(static_cast<std::size_t>(valueSize));
        const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (got >= 0) ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
    }
}

bool isMemberOf(gid_t group)
{
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int listed = ::getgroups(count, groups.data());
    return listed > 0 && std::find(groups.begin(), groups.begin() + listed, group) != groups.begin() + listed;
}

// Whether a new file renamed over this one would lose something: another name of
// it (a hard link keeps the old bytes) or an owner or group this user can't give
// the new file.
bool renameWouldLose(const struct stat& old)
{
    if (old.st_nlink > 1) return true;
    if (::geteuid() == 0) return false;
    return old.st_uid != ::geteuid() || !isMemberOf(old.st_gid);
}

bool unsupported(int code)
{
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP || code == ENOTTY;
}

// Writes the new bytes into the file itself: for a file a rename would split
// from its other names or give away. The caller has its old contents safe.
Status writeInPlace(const fs::path& requested, const fs::path& target,
                    const std::function<Status(const PieceWriter&)>& produce, const ReplaceGuard& guard)
{
    Error changed;
    changed.step = Step::FileChanged;
    changed.message = trf("{1} 在写入前被改动", {quotedFileName(requested)});
    if (guard.stillAsSeen && !guard.stillAsSeen()) return changed;
    // A link put in the file's place is not followed: the file written is the one looked at.
    FileDescriptor fd(guarded(IoStep::WriteInPlace, [&] {
        return ::open(target.c_str(), O_WRONLY | O_CLOEXEC | (guard.node ? O_NOFOLLOW : 0));
    }));
    if (fd.get() < 0 && guard.node && errno == ELOOP) return changed;
    if (fd.get() < 0) return writeError(IoStep::WriteInPlace, requested, systemReason(errno));
    struct stat opened {};
    if (guard.node && (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || nodeOf(opened) != *guard.node)) {
        return changed;
    }
    int writeFault = 0;
    std::uint64_t written = 0;
    const PieceWriter write = [&](std::string_view piece) {
        if (writeFault == 0 && writeAll(fd.get(), piece)) {
            written += piece.size();
            return true;
        }
        if (writeFault == 0) writeFault = errno != 0 ? errno : EIO;
        return false;
    };
    Status produced = produce(write);
    if (writeFault != 0) return inPlaceError(IoStep::WriteInPlace, requested, systemReason(writeFault), guard.safeCopy);
    if (!produced) return inPlaceError(IoStep::WriteInPlace, requested, SystemReason::of(SystemReason::Cause::Other), guard.safeCopy);
    if (guarded(IoStep::WriteInPlace, [&] { return ::ftruncate(fd.get(), static_cast<off_t>(written)); }) != 0) {
        return inPlaceError(IoStep::WriteInPlace, requested, systemReason(errno), guard.safeCopy);
    }
    if (guarded(IoStep::Flush, [&] { return ::fsync(fd.get()); }) != 0) {
        return inPlaceError(IoStep::Flush, requested, systemReason(errno), guard.safeCopy);
    }
    int closed = ::close(fd.release());
    if (closed == 0 && (errno = injectedFault(IoStep::Close)) != 0) closed = -1;
    if (closed != 0) return inPlaceError(IoStep::Close, requested, systemReason(errno), guard.safeCopy);
    return Status();
}

Status writeIntoNode(const fs::path& requested, const fs::path& target,
                     const std::function<Status(const PieceWriter&)>& produce)
{
    FileDescriptor fd(
        guarded(IoStep::Write, [&] { return ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY); }));
    if (fd.get() < 0) return writeError(IoStep::Write, requested, systemReason(errno));
    int writeFault = 0;
    Status produced = produce([&](std::string_view piece) {
        if (writeFault == 0 && writeAll(fd.get(), piece)) return true;
        if (writeFault == 0) writeFault = errno != 0 ? errno : EIO;
        return false;
    });
    if (writeFault != 0) return writeError(IoStep::Write, requested, systemReason(writeFault));
    return produced;
}

Error changedBeforeReplace(const fs::path& requested)
{
    Error changed;
    changed.step = Step::FileChanged;
    changed.message = trf("{1} 在替换前被改动", {quotedFileName(requested)});
    return changed;
}

}  // namespace

Status replaceFileWith(const fs::path& requested, const std::function<Status(const PieceWriter&)>& produce,
                       const ReplaceGuard& guard)
{
    if (requested.empty()) {
        return writeError(IoStep::CreateTemporary, requested, SystemReason::of(SystemReason::Cause::NoName));
    }
    // A device or a named pipe (-o /dev/stdout) is written into as it is: replacing
    // it would put a regular file in place of the system's node. The system
    // follows the links (/dev/stdout names a descriptor, not a path).
    struct stat node {};
    if (::stat(requested.c_str(), &node) == 0 && !S_ISREG(node.st_mode) && !S_ISDIR(node.st_mode)) {
        return writeIntoNode(requested, requested, produce);
    }
    // A file the caller looked at is taken as named: its links were followed then.
    const fs::path target = guard.node ? requested : resolveLinks(requested);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (guard.node && regularFileNodeAt(target) != guard.node) return changedBeforeReplace(requested);

    // The new file gets the old one's permission bits; a new file gets the usual ones.
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return writeError(IoStep::CreateTemporary, requested, systemReason(EISDIR));
    // A file its user made read-only is not replaced behind their back (nor is it on Windows).
    if (existed && (old.st_mode & 0222) == 0) {
        return writeError(IoStep::Rename, requested, SystemReason::of(SystemReason::Cause::ReadOnlyFile));
    }
    if (existed && ::access(target.c_str(), W_OK) != 0 && errno == EACCES) {
        const bool another = old.st_uid != ::geteuid();
        return writeError(IoStep::Rename, requested,
                          SystemReason::of(another ? SystemReason::Cause::OwnedByAnother
                                                   : SystemReason::Cause::ReadOnlyFile));
    }
    if (existed && guard.inPlaceWhereNeeded && renameWouldLose(old)) {
        return writeInPlace(requested, target, produce, guard);
    }

    fs::path temporary;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temporary = folder / temporaryName();
        fd.reset(guarded(IoStep::CreateTemporary, [&] {
            return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        }));
        if (fd.get() < 0 && errno != EEXIST) break;
    }
    if (fd.get() < 0) return writeError(IoStep::CreateTemporary, requested, systemReason(errno));

    auto fail = [&](IoStep step, int code) {
        ::unlink(temporary.c_str());
        return writeError(step, requested, systemReason(code));
    };
    int writeFault = 0;
    const PieceWriter write = [&](std::string_view piece) {
        if (writeAll(fd.get(), piece)) return true;
        writeFault = errno != 0 ? errno : EIO;
        return false;
    };
    Status produced = produce(write);
    if (writeFault != 0) return fail(IoStep::Write, writeFault);
    if (!produced) {
        ::unlink(temporary.c_str());
        return produced;
    }
    struct stat source {};
    if (!guard.permissionsFrom.empty() && ::stat(guard.permissionsFrom.c_str(), &source) == 0) {
        // A copy is never readable by more users than the file it copies.
        struct stat fresh {};
        if (::fstat(fd.get(), &fresh) == 0) ::fchmod(fd.get(), fresh.st_mode & source.st_mode & 0777);
    } else if (existed) {
        // The owner first: changing it clears a setuid bit that the mode then sets
        // again. Keeping the owner works only for root; others keep their own.
        [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
        ::fchmod(fd.get(), old.st_mode & 07777);
        copyExtendedAttributes(target, fd.get());
    }
    if (guarded(IoStep::Flush, [&] { return ::fsync(fd.get()); }) != 0) return fail(IoStep::Flush, errno);
    struct stat written {};
    const FileNode fresh = ::fstat(fd.get(), &written) == 0 ? nodeOf(written) : FileNode{};
    // close is never retried: the descriptor is gone whatever it answers.
    int closed = ::close(fd.release());
    if (closed == 0 && (errno = injectedFault(IoStep::Close)) != 0) closed = -1;
    if (closed != 0) return fail(IoStep::Close, errno);

    // The new file takes the old one's place. Where the file system can, the two
    // are exchanged atomically, so that the old one (or whatever another program
    // put there meanwhile) stays whole under the temporary name to be looked at.
    // A file that wasn't there must still not be: a new one is never put over one
    // that another program made meanwhile.
    bool exchanged = false;
    int renamed = -1;
    if (existed) {
        renamed = guarded(IoStep::Rename, [&] {
            return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
        });
        exchanged = renamed == 0;
    } else {
        renamed = guarded(IoStep::Rename, [&] {
            return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        });
        if (renamed != 0 && errno == EEXIST) {
            ::unlink(temporary.c_str());
            return changedBeforeReplace(requested);
        }
    }
    if (renamed != 0 && (unsupported(errno) || (existed && errno == ENOENT))) {
        // No exchange here (or the old file is gone): the last look comes right before the rename.
        if ((guard.stillAsSeen && !guard.stillAsSeen()) || (guard.node && regularFileNodeAt(target) != guard.node)) {
            ::unlink(temporary.c_str());
            return changedBeforeReplace(requested);
        }
        renamed = guarded(IoStep::Rename, [&] { return ::rename(temporary.c_str(), target.c_str()); });
    }
    if (renamed != 0) return fail(IoStep::Rename, errno);

    if (exchanged && guard.node && regularFileNodeAt(temporary) != guard.node) {
        // What was replaced is not the file looked at (a link or another file put in
        // its place meanwhile): it goes back, untouched, and the new file leaves.
        const bool putBack = guarded(IoStep::Rename, [&] {
            return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
        }) == 0;
        if (putBack && fresh.known() && regularFileNodeAt(temporary) == fresh) {
            ::unlink(temporary.c_str());
            return changedBeforeReplace(requested);
        }
        // Still moving under the save's hands: whatever is at the temporary name now is kept there.
        Error moved;
        moved.step = Step::History;
        moved.message = trf("无法保存{1}：保存的同时另一个程序把它换成了别的文件（例如一个符号链接），而且一直在改动它。"
                            "本程序没有写入那个程序放在那里的文件；在替换时取出的文件留在同一文件夹的 {2} 中，"
                            "请检查该文件夹，必要时把它改回原名",
                            {quotedFileName(requested), quotedFileName(temporary)});
        return moved;
    }
    if (exchanged) {
        // The temporary name now holds the file that was replaced.
        Status looked = guard.onReplaced ? guard.onReplaced(temporary) : Status();
        if (!looked) return replacedKeptError(requested, temporary, std::move(looked).error());
        ::unlink(temporary.c_str());
    }

    // The new file is in place; syncing the folder makes the rename itself durable.
    FileDescriptor dir(
        guarded(IoStep::SyncFolder, [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dir.get() < 0 || guarded(IoStep::SyncFolder, [&] { return ::fsync(dir.get()); }) != 0) {
        return notDurableError(requested, systemReason(errno));
    }
    removeStaleTemporaries(target);
    return Status();
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        if (handle_ >= 0) ::close(static_cast<int>(handle_));
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

FileLock::~FileLock()
{
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing releases the lock
}

Result<FileLock> FileLock::acquire(const fs::path& lockFile, const fs::path& lockedFor, std::chrono::milliseconds patience)
{
    FileDescriptor fd(guarded(IoStep::Lock, [&] {
        return ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    }));
    if (fd.get() < 0) return lockError(lockedFor, lockFile, systemReason(errno), false);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (guarded(IoStep::Lock, [&] { return ::flock(fd.get(), LOCK_EX | LOCK_NB); }) == 0) break;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
            return lockError(lockedFor, lockFile, systemReason(errno), errno == EWOULDBLOCK);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    FileLock lock;
    lock.handle_ = fd.release();
    return lock;
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool processIsRunning(std::uint32_t id)
{
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

std::string systemErrorText(const std::error_code& code)
{
    return reasonText(systemReason(code.value()));
}

Status replaceFile(const fs::path& target, const ByteString& bytes)
{
    return replaceFileWith(target, [&](const PieceWriter& write) {
        write(bytes.view());
        return Status();
    });
}

}  // namespace sg8
