#include "data/fatal.h"
#include "data/file_io_internal.h"

#include <windows.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace sg8 {
namespace {

namespace fs = std::filesystem;

class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (valid()) CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    void reset(HANDLE handle)
    {
        if (valid()) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

// Each system call of the file layer goes through here, so that a test can fail
// any one of them; an injected fault is taken as a Windows error code.
template <typename Call>
bool guarded(IoStep step, Call call)
{
    if (const int fault = injectedFault(step)) {
        SetLastError(static_cast<DWORD>(fault));
        return false;
    }
    return call();
}

HANDLE openFile(IoStep step, const fs::path& path, DWORD access, DWORD share, DWORD disposition)
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    guarded(step, [&] {
        handle = CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    return handle;
}

bool isInUse(DWORD code)
{
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

// The system's own text for an error code, in UTF-8, without its final stop.
std::string systemText(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide(text ? text : L"", length);
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' ||
                             wide.back() == L'.' || wide.back() == L'\x3002')) {
        wide.pop_back();
    }
    return pathToUtf8(fs::path(wide));
}

SystemReason systemReason(DWORD code)
{
    using Cause = SystemReason::Cause;
    const long number = static_cast<long>(code);
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return {Cause::NotFound, {}, number};
    case ERROR_ACCESS_DENIED: return {Cause::PermissionDenied, {}, number};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {Cause::DiskFull, {}, number};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return {Cause::InUse, {}, number};
    case ERROR_WRITE_PROTECT: return {Cause::ReadOnlyDisk, {}, number};
    case ERROR_FILENAME_EXCED_RANGE: return {Cause::PathTooLong, {}, number};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return {Cause::NameTaken, {}, number};
    default: return {Cause::Other, systemText(code), number};
    }
}

// The error code when another program holds the file open without letting it be
// deleted (and so replaced), otherwise 0. Replacing such a file would fail with
// "access denied" at best; asking first names the real reason.
DWORD heldByAnother(const fs::path& path)
{
    HANDLE probe = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return 0;
    }
    const DWORD code = GetLastError();
    return isInUse(code) ? code : 0;
}

bool writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!guarded(IoStep::Write, [&] { return WriteFile(file, bytes.data(), chunk, &written, nullptr) != 0; })) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

FileNode nodeOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return {};
    return FileNode{info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// The node of the file at `path`; `ownEntry` opens a link itself rather than what it names.
std::optional<FileNode> nodeAt(const fs::path& path, bool ownEntry)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (ownEntry ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, flags, nullptr));
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return std::nullopt;
    return nodeOf(file.get());
}

}  // namespace

std::optional<FileNode> fileNodeOf(const fs::path& path) { return nodeAt(path, false); }

std::optional<FileNode> regularFileNodeAt(const fs::path& path) { return nodeAt(path, true); }

namespace {

// Opens the file and hands its size (0 when unknown) to `onSize`, then each piece
// read to `onPiece` until the end or until `onPiece` answers false.
template <typename OnSize, typename OnPiece>
Status readPieces(const fs::path& path, OnSize onSize, OnPiece onPiece, FileNode* node = nullptr)
{
    if (path.empty()) return readError(IoStep::OpenForReading, path, SystemReason::of(SystemReason::Cause::NoName));
    FileHandle file(openFile(IoStep::OpenForReading, path, GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        std::error_code ec;
        if (code == ERROR_ACCESS_DENIED && fs::is_directory(path, ec)) {
            return readError(IoStep::Read, path, SystemReason::of(SystemReason::Cause::IsFolder));
        }
        return readError(IoStep::OpenForReading, path, systemReason(code));
    }
    // Only a file on a disk of a size a save could have: a pipe, the console or a
    // device is refused before a byte is read.
    LARGE_INTEGER size{};
    const bool onDisk = GetFileType(file.get()) == FILE_TYPE_DISK;
    if (onDisk && !GetFileSizeEx(file.get(), &size)) size.QuadPart = 0;
    const SystemReason refused =
        unreadableKind(onDisk, N_("管道或设备"), static_cast<std::uint64_t>(size.QuadPart > 0 ? size.QuadPart : 0));
    if (refused.cause != SystemReason::Cause::Other) return readError(IoStep::OpenForReading, path, refused);
    if (node) *node = nodeOf(file.get());
    onSize(size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0);

    constexpr DWORD kPiece = DWORD{1} << 20;
    const std::unique_ptr<char[]> buffer(new char[kPiece]);
    std::uint64_t total = 0;
    for (;;) {
        DWORD n = 0;
        if (!guarded(IoStep::Read, [&] { return ReadFile(file.get(), buffer.get(), kPiece, &n, nullptr) != 0; })) {
            return readError(IoStep::Read, path, systemReason(GetLastError()));
        }
        total += n;
        if (total > kLargestReadableFile) return readError(IoStep::Read, path, unreadableKind(true, "", total));
        if (n == 0 || !onPiece(std::string_view(buffer.get(), n))) break;
    }
    return Status();
}

}  // namespace

Result<ByteString> readFile(const fs::path& path)
{
    std::string contents;
    const Status read = readPieces(
        path,
        [&](std::size_t size) {
            if (size == 0) return;
            try {
                contents.reserve(size);
            } catch (const std::bad_alloc&) {
                reportOutOfMemory(size);
            }
        },
        [&](std::string_view piece) {
            contents.append(piece);
            return true;
        });
    if (!read) return read.error();
    return ByteString(std::move(contents));
}

Status readFileInPieces(const fs::path& path, const std::function<bool(std::string_view)>& onPiece, FileNode* node)
{
    return readPieces(path, [](std::size_t) {}, onPiece, node);
}

bool writeWholeFile(const fs::path& path, std::initializer_list<ByteString> parts)
{
    if (path.empty()) return false;
    FileHandle file(openFile(IoStep::CreateTemporary, path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
    if (!file.valid()) return false;
    for (const ByteString& part : parts) {
        if (!writeAll(file.get(), part.view())) return false;
    }
    return CloseHandle(file.release()) != 0;
}

bool moveFile(const fs::path& from, const fs::path& to)
{
    if (from.empty() || to.empty()) return false;
    if (guarded(IoStep::Rename, [&] {
            return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        })) {
        return true;
    }
    Result<ByteString> contents = readFile(from);
    if (!contents || !writeWholeFile(to, {contents.value()})) return false;
    DeleteFileW(from.c_str());
    return true;
}

namespace {

// Whether a failed replace may go through when tried again a moment later: an
// antivirus or an indexer opens a fresh file for a moment and holds it.
bool passing(DWORD code)
{
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_ACCESS_DENIED ||
           code == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

Error changedBeforeReplace(const fs::path& target)
{
    Error changed;
    changed.step = Step::FileChanged;
    changed.message = trf("{1} 在替换前被改动", {quotedFileName(target)});
    return changed;
}

}  // namespace

Status replaceFileWith(const fs::path& target, const std::function<Status(const PieceWriter&)>& produce,
                       const ReplaceGuard& guard)
{
    if (target.empty()) {
        return writeError(IoStep::CreateTemporary, target, SystemReason::of(SystemReason::Cause::NoName));
    }
    // A device or a pipe (NUL, CON, \\.\pipe\…) is written into as it is: it can't be replaced.
    if (FileHandle node(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        node.valid() && GetFileType(node.get()) != FILE_TYPE_DISK) {
        DWORD writeFault = 0;
        Status produced = produce([&](std::string_view piece) {
            if (writeFault == 0 && writeAll(node.get(), piece)) return true;
            if (writeFault == 0) writeFault = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
            return false;
        });
        if (writeFault != 0) return writeError(IoStep::Write, target, systemReason(writeFault));
        return produced;
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return writeError(IoStep::CreateTemporary, target, SystemReason::of(SystemReason::Cause::IsFolder));
    }
    // Windows won't replace a read-only file; it is refused before anything is written.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return writeError(IoStep::Rename, target, SystemReason::of(SystemReason::Cause::ReadOnlyFile));
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");
    // The file the caller looked at must be the one that is there (not a link, not another file).
    if (guard.node && regularFileNodeAt(target) != guard.node) return changedBeforeReplace(target);

    fs::path temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = folder / temporaryName();
        file.reset(openFile(IoStep::CreateTemporary, temporary, GENERIC_WRITE, 0, CREATE_NEW));
        if (!file.valid() && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!file.valid()) return writeError(IoStep::CreateTemporary, target, systemReason(GetLastError()));

    // The temporary file can only be deleted once no handle is open on it.
    auto fail = [&](IoStep step, DWORD code) {
        file.reset(INVALID_HANDLE_VALUE);
        DeleteFileW(temporary.c_str());
        return writeError(step, target, systemReason(code));
    };
    DWORD writeFault = 0;
    const PieceWriter write = [&](std::string_view piece) {
        if (writeAll(file.get(), piece)) return true;
        writeFault = GetLastError();
        if (writeFault == 0) writeFault = ERROR_WRITE_FAULT;
        return false;
    };
    Status produced = produce(write);
    if (writeFault != 0) return fail(IoStep::Write, writeFault);
    if (!produced) {
        file.reset(INVALID_HANDLE_VALUE);
        DeleteFileW(temporary.c_str());
        return produced;
    }
    if (!guarded(IoStep::Flush, [&] { return FlushFileBuffers(file.get()) != 0; })) {
        return fail(IoStep::Flush, GetLastError());
    }
    // The handle is gone whatever CloseHandle answers, so it is never retried.
    if (!CloseHandle(file.release()) || !guarded(IoStep::Close, [] { return true; })) {
        return fail(IoStep::Close, GetLastError());
    }

    // ReplaceFileW keeps the old file's attributes and security, and hands the file
    // it replaced back under a name of its own, whatever another program put there
    // meanwhile. Without an old file MoveFileExW puts the new one in place, never
    // over a file made meanwhile. A program that holds the fresh file for a moment
    // (an antivirus, an indexer) is waited for a little, as it lets go.
    const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    const fs::path replacedName = folder / temporaryName();
    DWORD code = 0;
    bool replaced = false;
    for (int attempt = 0; attempt <= kReplaceRetries && !replaced; ++attempt) {
        if (attempt > 0) Sleep(static_cast<DWORD>(10 << attempt));  // 20 ms, 40 ms … 640 ms: 1.3 s in all
        if (guard.node && regularFileNodeAt(target) != guard.node) {
            DeleteFileW(temporary.c_str());
            return changedBeforeReplace(target);
        }
        replaced = guarded(IoStep::Rename, [&] {
            if (!existed) return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
            if (const DWORD held = heldByAnother(target)) {
                SetLastError(held);
                return false;
            }
            return ReplaceFileW(target.c_str(), temporary.c_str(), replacedName.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr) != 0;
        });
        code = replaced ? 0 : GetLastError();
        if (!replaced && !passing(code)) break;
    }
    if (!replaced) {
        if (!existed && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)) {
            DeleteFileW(temporary.c_str());
            return changedBeforeReplace(target);
        }
        if (existed && (code == ERROR_FILE_NOT_FOUND || code == ERROR_UNABLE_TO_REMOVE_REPLACED) &&
            GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES && guard.stillAsSeen && !guard.stillAsSeen()) {
            DeleteFileW(temporary.c_str());
            return changedBeforeReplace(target);
        }
        // ReplaceFileW can fail after the old file was moved to the backup name:
        // it goes back first. When the target is gone all the same, the new bytes
        // are only in the temporary file, which is kept and named.
        if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            MoveFileExW(replacedName.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        }
        if (existed && GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return keptTemporaryError(target, temporary, systemReason(code));
        }
        return fail(IoStep::Rename, code);
    }
    if (existed) {
        Status looked = guard.onReplaced ? guard.onReplaced(replacedName) : Status();
        if (!looked) return replacedKeptError(target, replacedName, std::move(looked).error());
        DeleteFileW(replacedName.c_str());
    }
    removeStaleTemporaries(target);
    return Status();
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

FileLock::~FileLock()
{
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing releases the lock
}

Result<FileLock> FileLock::acquire(const fs::path& lockFile, const fs::path& lockedFor, std::chrono::milliseconds patience)
{
    FileHandle file(openFile(IoStep::Lock, lockFile, GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_ALWAYS));
    if (!file.valid()) return lockError(lockedFor, lockFile, systemReason(GetLastError()), false);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        OVERLAPPED at{};
        if (guarded(IoStep::Lock, [&] {
                return LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
            })) {
            break;
        }
        const DWORD code = GetLastError();
        if (code != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= giveUp) {
            return lockError(lockedFor, lockFile, systemReason(code), code == ERROR_LOCK_VIOLATION);
        }
        Sleep(20);
    }
    FileLock lock;
    lock.handle_ = reinterpret_cast<std::intptr_t>(file.release());
    return lock;
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

bool processIsRunning(std::uint32_t id)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

std::string systemErrorText(const std::error_code& code)
{
    return reasonText(systemReason(static_cast<DWORD>(code.value())));
}

Status replaceFile(const fs::path& target, const ByteString& bytes)
{
    return replaceFileWith(target, [&](const PieceWriter& write) {
        write(bytes.view());
        return Status();
    });
}

}  // namespace sg8
