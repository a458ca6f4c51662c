/*
 * Shared pieces of file reading and writing. It turns a SystemReason and an IoStep into the user's
 * error messages, offers a hook that injects faults into steps, converts paths to and from UTF-8,
 * resolves symbolic links, and names and cleans up temporary files. temporaryName writes the
 * owner's process id into each name and temporaryOwner reads it back. removeStaleTemporaries thus
 * deletes only files whose owner no longer runs, or, for names without an owner, files untouched
 * for an hour.
 */
#include "data/file_io_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>

namespace sg8 {
namespace {

namespace fs = std::filesystem;

std::mutex injectorMutex;
FaultInjector installedInjector;

}  // namespace

std::string reasonText(const SystemReason& reason)
{
    using Cause = SystemReason::Cause;
    switch (reason.cause) {
    case Cause::NoName: return std::string(tr("没有文件名"));
    case Cause::NotFound: return std::string(tr("找不到该文件或它所在的文件夹"));
    case Cause::PermissionDenied: return std::string(tr("没有访问权限"));
    case Cause::DiskFull: return std::string(tr("磁盘空间不足"));
    case Cause::InUse: return std::string(tr("文件正被占用——游戏是否正在运行？"));
#ifdef _WIN32
    case Cause::ReadOnlyFile: return std::string(tr("文件是只读的，可在文件属性中取消“只读”"));
#else
    case Cause::ReadOnlyFile: return std::string(tr("文件是只读的（所有人都没有写入权限），可用 chmod u+w 取消只读"));
#endif
    case Cause::ReadOnlyDisk: return std::string(tr("所在的磁盘或分区是只读的"));
    case Cause::PathTooLong: return std::string(tr("路径太长"));
    case Cause::IsFolder: return std::string(tr("这是文件夹，不是文件"));
    // Here systemText names what the path is instead of a file, and it is passed through tr.
    case Cause::NotRegularFile: return trf("这是{1}，不是普通文件，不能当作存档读取", {tr(reason.systemText)});
    case Cause::TooLarge:
        // Here systemText holds the file's size in decimal, as unreadableKind sets it. The limit
        // is shown in whole GiB by shifting it right 30 bits.
        return trf("文件有 {1} 字节，超过了存档可能的大小上限 {2} GiB",
                   {reason.systemText, std::to_string(kLargestReadableFile >> 30)});
    case Cause::OwnedByAnother: return std::string(tr("该文件属于另一个用户，当前用户没有写入它的权限"));
    case Cause::NameTaken: return std::string(tr("已有同名的文件或文件夹"));
    case Cause::IsLink: return std::string(tr("这是一个符号链接，为安全起见不跟随它；可删除这个链接后再试"));
    case Cause::Other: break;
    }
    // Cause::Other falls back to the system's own text, or to the bare error code when there is
    // none.
    if (reason.systemText.empty()) return trf("系统错误代码 {1}", {std::to_string(reason.code)});
    return trf("系统报告：{1}", {reason.systemText});
}

SystemReason unreadableKind(bool regular, const char* whatInstead, std::uint64_t size)
{
    // A non-regular file is rejected before its size is looked at; a readable file gets a default
    // SystemReason.
    if (!regular) return {SystemReason::Cause::NotRegularFile, whatInstead, 0};
    if (size > kLargestReadableFile) return {SystemReason::Cause::TooLarge, std::to_string(size), 0};
    return {};
}

namespace {

Error fileError(IoStep step, std::string message)
{
    Error error;
    error.step = step;
    error.message = std::move(message);
    return error;
}

std::string whileDoing(IoStep step)
{
    return trf("（{1}时出错）", {tr(stepName(step))});
}

constexpr std::string_view kTemporaryPrefix = ".sg8-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kOwnerDigits = 8;
constexpr std::size_t kTemporaryDigits = 16;

bool allHex(std::string_view digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// What a name says of a temporary file: not one (nothing), one of a save that
// named its owner (its process id), or one of an older save that didn't (0).
std::optional<std::uint32_t> temporaryOwner(const std::string& candidate)
{
    // Two name forms are accepted, with lowercase hex only. ".sg8-" + 16 digits + ".tmp" gives
    // owner 0; ".sg8-" + 8 digits + "-" + 16 digits + ".tmp" gives the owner, so
    // ".sg8-00001a2b-0123456789abcdef.tmp" gives owner 0x1a2b = 6699.
    if (!candidate.starts_with(kTemporaryPrefix) || !candidate.ends_with(kTemporarySuffix)) return std::nullopt;
    std::string_view middle(candidate);
    middle.remove_prefix(kTemporaryPrefix.size());
    middle.remove_suffix(kTemporarySuffix.size());
    if (middle.size() == kTemporaryDigits) return allHex(middle) ? std::optional<std::uint32_t>(0) : std::nullopt;
    if (middle.size() != kOwnerDigits + 1 + kTemporaryDigits || middle[kOwnerDigits] != '-') return std::nullopt;
    const std::string_view owner = middle.substr(0, kOwnerDigits);
    if (!allHex(owner) || !allHex(middle.substr(kOwnerDigits + 1))) return std::nullopt;
    const std::uint32_t pid = static_cast<std::uint32_t>(std::stoul(std::string(owner), nullptr, 16));
    // An owner field of 00000000 in the newer form means the file is not a temporary at all, since
    // 0 is kept for the older form.
    return pid != 0 ? std::optional<std::uint32_t>(pid) : std::nullopt;
}

}  // namespace

void setFaultInjector(FaultInjector injector)
{
    std::lock_guard lock(injectorMutex);
    installedInjector = std::move(injector);
}

int injectedFault(IoStep step)
{
    std::lock_guard lock(injectorMutex);
    // With no injector installed, no fault is injected (0). The injector runs with the lock held,
    // so it must not call setFaultInjector or injectedFault.
    return installedInjector ? installedInjector(step) : 0;
}

std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    // The bytes are taken as UTF-8 whatever the system's narrow encoding is.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string pathToUtf8(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::string quotedFileName(const fs::path& path)
{
    const fs::path name = path.filename();
    // A path with no file name, such as one ending in a separator, is shown whole.
    return trf("“{1}”", {pathToUtf8(name.empty() ? path : name)});
}

// Writing to the link changes the file it names: the link stays and that file is replaced.
fs::path resolveLinks(const fs::path& path)
{
    fs::path resolved = path;
    std::error_code ec;
    // Follows at most 40 links, and stops at the last path reached when a link can't be read. A
    // relative target is resolved against the link's own folder.
    for (int hops = 0; hops < 40 && fs::is_symlink(resolved, ec); ++hops) {
        const fs::path next = fs::read_symlink(resolved, ec);
        if (ec) break;
        resolved = next.is_absolute() ? next : resolved.parent_path() / next;
    }
    return resolved;
}

ByteString readWholeFile(const std::filesystem::path& path)
{
    Result<ByteString> contents = readFile(path);
    // A failed read gives an empty ByteString, which looks the same as an empty file.
    return contents ? std::move(contents.value()) : ByteString();
}

Result<bool> fileHolds(const fs::path& path, std::string_view bytes)
{
    std::size_t at = 0;
    bool same = true;
    const Status read = readFileInPieces(path, [&](std::string_view piece) {
        // A piece that runs past the end of bytes, or differs from them, makes the callback return
        // false.
        same = piece.size() <= bytes.size() - at && bytes.substr(at, piece.size()) == piece;
        at += piece.size();
        return same;
    });
    if (!read) return read.error();
    // at == bytes.size() rejects a file shorter than bytes.
    return same && at == bytes.size();
}

Error readError(IoStep step, const fs::path& path, const SystemReason& reason)
{
    // The message reads "无法读取“name”：<reason>（<step>时出错）".
    return fileError(step, trf("无法读取{1}：{2}{3}", {quotedFileName(path), reasonText(reason), whileDoing(step)}));
}

Error writeError(IoStep step, const fs::path& target, const SystemReason& reason)
{
    return fileError(step, trf("无法写入{1}：{2}{3}", {quotedFileName(target), reasonText(reason), whileDoing(step)}));
}

Error notDurableError(const fs::path& target, const SystemReason& reason)
{
    return fileError(IoStep::SyncFolder,
                     trf("{1}已写入，但系统未能确认它已完全写入磁盘：{2}{3}。若随后断电，这次写入可能丢失",
                         {quotedFileName(target), reasonText(reason), whileDoing(IoStep::SyncFolder)}));
}

Error keptTemporaryError(const fs::path& target, const fs::path& temporary, const SystemReason& reason)
{
    return fileError(IoStep::Rename,
                     trf("无法写入{1}：{2}{3}。原文件已被移走，新内容保存在同一文件夹的 {4} 中，请把它改名为 {1}",
                         {quotedFileName(target), reasonText(reason), whileDoing(IoStep::Rename),
                          quotedFileName(temporary)}));
}

Error inPlaceError(IoStep step, const fs::path& target, const SystemReason& reason, const std::string& safeCopy)
{
    return fileError(Step::WriteInPlace,
                     trf("无法写入{1}：{2}{3}。文件可能只写入了一部分，它原来的内容在 {4} 中，可用它恢复",
                         {quotedFileName(target), reasonText(reason), whileDoing(step), safeCopy}));
}

Error replacedKeptError(const fs::path& target, const fs::path& replaced, Error why)
{
    why.step = Step::History;
    why.message = trf("{1}已保存，但被替换下来的文件无法确认是否仍是载入时的那份（其他程序可能在这期间改写过它），"
                      "也未能存入备份历史：{2}。它仍在同一文件夹的 {3} 中，请勿删除",
                      {quotedFileName(target), why.message, quotedFileName(replaced)});
    return why;
}

Error lockError(const fs::path& lockedFor, const fs::path& lockFile, const SystemReason& reason, bool busy)
{
    // busy means another saver kept the lock taken; otherwise locking itself failed, and the
    // message names the lock file and the reason.
    if (busy) {
        return fileError(IoStep::Lock, trf("无法保存{1}：另一个程序一直在保存它{2}，请稍后再试",
                                           {quotedFileName(lockedFor), whileDoing(IoStep::Lock)}));
    }
    return fileError(IoStep::Lock, trf("无法保存{1}：无法锁定备份历史中的 {2}：{3}{4}",
                                       {quotedFileName(lockedFor), pathToUtf8(lockFile), reasonText(reason),
                                        whileDoing(IoStep::Lock)}));
}

fs::path temporaryName()
{
    static std::mutex randomMutex;
    // One generator serves the whole process. It is seeded from random_device and the clock, and a
    // mutex guards it against concurrent callers.
    static std::mt19937_64 random{std::random_device{}() ^
                                  static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::uint64_t value = 0;
    {
        std::lock_guard lock(randomMutex);
        value = random();
    }
    char digits[kOwnerDigits + 1 + kTemporaryDigits + 1];
    // The buffer holds exactly 8 + 1 + 16 characters and a NUL. Lowercase hex gives the layout
    // temporaryOwner parses, for example "00001a2b-0123456789abcdef".
    std::snprintf(digits, sizeof digits, "%08lx-%016llx", static_cast<unsigned long>(currentProcessId()),
                  static_cast<unsigned long long>(value));
    return pathFromUtf8(std::string(kTemporaryPrefix) + digits + std::string(kTemporarySuffix));
}

void removeStaleTemporaries(const fs::path& target)
{
    // For a bare file name, the current folder is cleaned.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code ec;
    // An error opening the folder or stepping through it ends the cleanup quietly; failed removals
    // below are ignored as well.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& candidate = it->path();
        const std::optional<std::uint32_t> owner = temporaryOwner(pathToUtf8(candidate.filename()));
        if (!owner) continue;
        std::error_code fileEc;
        // A folder or other non-regular entry with a temporary's name is never removed.
        if (!it->is_regular_file(fileEc)) continue;
        if (*owner != 0) {
            // Its save's process still runs (this one, too): it may be writing it now.
            if (processIsRunning(*owner)) continue;
        } else {
            // An older save named no owner: its file is left for an hour.
            const fs::file_time_type written = fs::last_write_time(candidate, fileEc);
            if (fileEc || written > cutoff) continue;
        }
        fs::remove(candidate, fileEc);
    }
}

}  // namespace sg8
