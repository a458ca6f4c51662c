#include "data/backup_history.h"

#include "data/file_io.h"
#include "data/file_io_internal.h"
#include "data/general_count.h"
#include "data/load.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace sg8 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kVersionExtension = ".bytes";
// The lock file that keeps two saves of one file apart, in its history folder.
const fs::path kLockName = ".lock";
// What a user can do when the backup history's folder fails them.
constexpr const char* kCheckTheFolder = N_("可检查该文件夹，或用环境变量 SG8GEN_BACKUP_DIR 指定别的文件夹");
constexpr std::size_t kStampLength = 15;  // "20261211-153012"

// A version file's place in time: its stamp and its number within that second
// (1 for a name without a suffix, N for "-N").
struct VersionName {
    std::string stamp;
    unsigned number = 1;
    fs::path path;

    bool operator<(const VersionName& other) const
    {
        return stamp != other.stamp ? stamp < other.stamp : number < other.number;
    }
};

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "20261211-153012.bytes" or "20261211-153012-2.bytes"; anything else (a temporary
// file, something the user put there) is no version.
std::optional<VersionName> parseVersionName(const fs::path& path)
{
    const std::string name = pathToUtf8(path.filename());
    if (name.size() < kStampLength + kVersionExtension.size() ||
        name.compare(name.size() - kVersionExtension.size(), kVersionExtension.size(), kVersionExtension) != 0) {
        return std::nullopt;
    }
    const std::string_view stem = std::string_view(name).substr(0, name.size() - kVersionExtension.size());
    const std::string_view stamp = stem.substr(0, kStampLength);
    if (!allDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !allDigits(stamp.substr(9, 6))) return std::nullopt;
    VersionName version{std::string(stamp), 1, path};
    const std::string_view suffix = stem.substr(kStampLength);
    if (!suffix.empty()) {
        if (suffix[0] != '-' || !allDigits(suffix.substr(1)) || suffix.size() > 6) return std::nullopt;
        version.number = static_cast<unsigned>(std::stoul(std::string(suffix.substr(1))));
        if (version.number < 2) return std::nullopt;
    }
    return version;
}

// The versions in a history folder, oldest first.
std::vector<VersionName> versionsIn(const fs::path& folder)
{
    std::vector<VersionName> versions;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (std::optional<VersionName> version = parseVersionName(it->path())) versions.push_back(*version);
    }
    std::sort(versions.begin(), versions.end());
    return versions;
}

// A time in local time, as strftime writes it with `format`; empty when the
// system can't convert it.
std::string localTimeText(std::time_t time, const char* format)
{
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &time) != 0) return {};
#else
    if (!localtime_r(&time, &local)) return {};
#endif
    char text[32];
    return std::strftime(text, sizeof text, format, &local) ? std::string(text) : std::string();
}

std::string localStampNow() { return localTimeText(std::time(nullptr), "%Y%m%d-%H%M%S"); }

// "2026-12-11 15:28:40": a file's modification time in local time; empty when unknown.
std::string modificationTimeText(const fs::path& path)
{
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(path, ec);
    if (ec) return {};
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(written));
    return localTimeText(std::chrono::system_clock::to_time_t(system), "%Y-%m-%d %H:%M:%S");
}

// "20261211-153012" → "2026-12-11 15:30:12"
std::string timeText(const std::string& stamp)
{
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " + stamp.substr(9, 2) + ":" +
           stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

Error historyError(std::string message)
{
    Error error;
    error.message = std::move(message);
    error.step = Step::History;
    return error;
}

#ifdef _WIN32
// An environment variable as Windows holds it (UTF-16), so that a user name in
// Chinese comes through whatever the code page.
fs::path environmentPath(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value && *value ? fs::path(value) : fs::path();
}
#else
fs::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}
#endif

// The longest a name in a folder may be, in the units the system counts.
constexpr std::size_t kLongestName = 255;

// The file's name cut to leave room for `room` more units, at a whole character.
std::string nameCutFor(const fs::path& name, std::size_t room)
{
#ifdef _WIN32
    std::wstring wide = name.wstring();
    if (wide.size() + room > kLongestName) {
        wide.resize(kLongestName - room);
        if (!wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) wide.pop_back();  // half a pair
    }
    return pathToUtf8(fs::path(wide));
#else
    std::string utf8 = pathToUtf8(name);
    if (utf8.size() + room > kLongestName) {
        std::size_t end = kLongestName - room;
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;  // not inside a character
        utf8.resize(end);
    }
    return utf8;
#endif
}

// Creates the history folder (and the folders above it) when missing; what it
// creates is readable by its owner alone, for a save may be private.
std::error_code createPrivateFolder(const fs::path& folder)
{
    std::error_code ec;
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) return ec;
#ifndef _WIN32
    for (const fs::path& created : missing) {
        std::error_code ignored;
        fs::permissions(created, fs::perms::owner_all, fs::perm_options::replace, ignored);
    }
#endif
    return {};
}

// Why the history folder couldn't be made, in a message's words: a file that
// holds the name of the folder or of one above it is named.
std::string folderFailure(const fs::path& folder, const std::error_code& ec)
{
    std::error_code probe;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        const fs::file_status status = fs::status(at, probe);
        if (fs::exists(status)) {
            if (fs::is_directory(status)) break;
            return trf("{1} 是一个文件而不是文件夹，占用了备份历史文件夹的名字。可把它移走或改名", {pathToUtf8(at)});
        }
        if (at == at.parent_path()) break;
    }
    return systemErrorText(ec);
}

}  // namespace

namespace {

#ifdef _WIN32
fs::path chosenRoot() { return environmentPath(L"SG8GEN_BACKUP_DIR"); }
#else
fs::path chosenRoot() { return environmentPath("SG8GEN_BACKUP_DIR"); }
#endif

}  // namespace

fs::path backupRoot()
{
    // A relative folder would mean another history in every folder a command runs in.
    if (fs::path chosen = chosenRoot(); !chosen.empty()) return chosen.is_absolute() ? chosen.lexically_normal() : fs::path();
#ifdef _WIN32
    fs::path local = environmentPath(L"LOCALAPPDATA");
    if (local.empty()) {
        const fs::path profile = environmentPath(L"USERPROFILE");
        if (!profile.empty()) local = profile / L"AppData" / L"Local";
    }
    return local.empty() ? fs::path() : local / L"sg8gen" / L"backups";
#else
    if (fs::path data = environmentPath("XDG_DATA_HOME"); data.is_absolute()) return data / "sg8gen" / "backups";
    const fs::path home = environmentPath("HOME");
    return home.empty() ? fs::path() : home / ".local" / "share" / "sg8gen" / "backups";
#endif
}

std::string backupRootProblem()
{
    const fs::path chosen = chosenRoot();
    if (chosen.empty() || chosen.is_absolute()) return {};
#ifdef _WIN32
    const char* example = "D:\\sg8-backups";
#else
    const char* example = "/home/me/sg8-backups";
#endif
    return trf("环境变量 SG8GEN_BACKUP_DIR 的值“{1}”不是绝对路径。备份历史的文件夹必须用完整的路径指定（例如 {2}），"
               "否则在不同的文件夹里运行会用到不同的备份历史。请改为完整的路径，或删除这个环境变量以使用默认的文件夹",
               {pathToUtf8(chosen), example});
}

fs::path historyFolderFor(const fs::path& saveFile)
{
    const fs::path root = backupRoot();
    if (root.empty() || saveFile.empty()) return {};
    std::error_code ec;
    fs::path absolute = fs::absolute(saveFile, ec);
    if (ec) absolute = saveFile;
    const fs::path canonical = fs::weakly_canonical(absolute, ec);
    if (!ec) absolute = canonical;
    absolute = absolute.lexically_normal();
#ifdef _WIN32
    // Windows names differ in case only for the eye: C:\Save\A.bytes is c:\save\a.bytes,
    // so the folder is named after the lower-case path.
    std::wstring wide = absolute.wstring();
    if (!wide.empty()) {
        std::wstring lower(wide.size(), L'\0');
        if (LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, wide.data(), static_cast<int>(wide.size()), lower.data(),
                         static_cast<int>(lower.size())) == static_cast<int>(wide.size())) {
            absolute = fs::path(lower);
        }
    }
#endif
    const std::uint64_t hash = hashBytes(pathToUtf8(absolute));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash >> 32));
    const std::string suffix = std::string("-") + hex;
    return root / pathFromUtf8(nameCutFor(absolute.filename(), suffix.size()) + suffix);
}

std::vector<BackupVersion> listBackupVersions(const fs::path& saveFile)
{
    std::vector<BackupVersion> listed;
    const fs::path folder = historyFolderFor(saveFile);
    if (folder.empty()) return listed;
    std::vector<VersionName> versions = versionsIn(folder);
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        BackupVersion version;
        version.path = it->path;
        version.time = timeText(it->stamp);
        version.savedTime = modificationTimeText(it->path);
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(it->path, ec);
        version.size = ec ? 0 : size;
        version.generals = readAnnouncedGeneralCount(it->path);
        listed.push_back(std::move(version));
    }
    return listed;
}

namespace {

// Compares the bytes that pass with a file's, piece by piece, for as long as they
// stay the same: a version that differs from the newest is told apart by its
// first pieces, without reading the newest whole.
class SameAsFile {
public:
    explicit SameAsFile(const fs::path& path) : in_(path, std::ios::binary) { same_ = in_.is_open(); }

    void see(std::string_view piece)
    {
        while (same_ && !piece.empty()) {
            if (buffer_.empty()) buffer_.resize(std::size_t{1} << 20);
            const std::size_t n = std::min(piece.size(), buffer_.size());
            in_.read(buffer_.data(), static_cast<std::streamsize>(n));
            same_ = static_cast<std::size_t>(in_.gcount()) == n && std::memcmp(buffer_.data(), piece.data(), n) == 0;
            piece.remove_prefix(n);
        }
    }

    /// True when every byte seen was the file's and the file has no more.
    bool sameToTheEnd() { return same_ && in_.peek() == std::ifstream::traits_type::eof(); }

private:
    std::ifstream in_;
    std::vector<char> buffer_;
    bool same_ = false;
};

// Keeps a version of `size` bytes, written by `produce`, unless the newest
// version holds the same bytes.
Result<fs::path> keepVersion(const fs::path& saveFile, std::uint64_t size,
                             const std::function<Status(const PieceWriter&)>& produce, const fs::path& source)
{
    const std::string name = quotedFileName(saveFile);
    const fs::path folder = historyFolderFor(saveFile);
    if (folder.empty()) {
        if (const std::string problem = backupRootProblem(); !problem.empty()) {
            return historyError(trf("无法把{1}存入备份历史：{2}", {name, problem}));
        }
        return historyError(
            trf("无法把{1}存入备份历史：找不到存放备份的文件夹（可用环境变量 SG8GEN_BACKUP_DIR 指定）", {name}));
    }
    std::error_code ec;
    if (const std::error_code created = createPrivateFolder(folder)) {
        return historyError(trf("无法把{1}存入备份历史：无法创建备份历史的文件夹 {2}：{3}。{4}",
                                {name, pathToUtf8(folder), folderFailure(folder, created), tr(kCheckTheFolder)}));
    }

    std::optional<fs::file_time_type> savedAt = fs::last_write_time(saveFile, ec);
    if (ec) savedAt.reset();

    const std::vector<VersionName> versions = versionsIn(folder);
    const VersionName* newest = versions.empty() ? nullptr : &versions.back();
    // An unreadable newest version is no reason to refuse the save: a new one is kept.
    std::optional<SameAsFile> likeNewest;
    if (newest && fs::file_size(newest->path, ec) == size && !ec) likeNewest.emplace(newest->path);

    // Names sort in time order: a clock set back keeps the newest stamp and counts on.
    VersionName next{localStampNow(), 1, {}};
    if (newest && next.stamp <= newest->stamp) next = {newest->stamp, newest->number + 1, {}};
    fs::path target;
    for (;; ++next.number) {
        const std::string suffix = next.number > 1 ? "-" + std::to_string(next.number) : "";
        target = folder / pathFromUtf8(next.stamp + suffix + std::string(kVersionExtension));
        if (!fs::exists(target, ec)) break;
    }
    bool sameAsNewest = false;
    ReplaceGuard copy;
    copy.permissionsFrom = source;
    const Status kept = replaceFileWith(target, [&](const PieceWriter& write) -> Status {
        Status produced = produce([&](std::string_view piece) {
            if (likeNewest) likeNewest->see(piece);
            return write(piece);
        });
        sameAsNewest = produced && likeNewest && likeNewest->sameToTheEnd();
        if (!sameAsNewest) return produced;
        Error nothingToKeep;  // not written: the newest version holds these bytes
        nothingToKeep.step = Step::History;
        return nothingToKeep;
    }, copy);
    if (sameAsNewest) return fs::path();
    if (!kept) {
        Error error = kept.error();
        if (error.step != Step::FileChanged) {
            const bool diskFull = error.message.find(tr("磁盘空间不足")) != std::string::npos;
            error.message = trf("无法把{1}存入备份历史（文件夹 {2}）：{3}。{4}",
                                {name, pathToUtf8(folder), error.message,
                                 diskFull ? tr("可腾出该磁盘的空间，或用环境变量 SG8GEN_BACKUP_DIR 把备份历史放到别的磁盘")
                                          : tr(kCheckTheFolder)});
        }
        return error;
    }
    // The version keeps the time the game or the editor wrote it, not the time of the copy.
    if (savedAt) fs::last_write_time(target, *savedAt, ec);
    return target;
}

}  // namespace

Result<fs::path> keepBackupVersion(const fs::path& saveFile, const ByteString& bytes)
{
    return keepVersion(
        saveFile, bytes.size(),
        [&](const PieceWriter& write) {
            write(bytes.view());
            return Status();
        },
        saveFile);
}

Result<fs::path> keepProducedInHistory(const fs::path& saveFile, std::uint64_t size,
                                       const std::function<Status(const PieceWriter&)>& produce)
{
    return keepVersion(saveFile, size, produce, saveFile);
}

std::function<Status(const PieceWriter&)> copyOfFileAsSeen(const fs::path& source, const FileIdentity& seen)
{
    return [source, seen](const PieceWriter& write) -> Status {
        ContentHash hash;
        bool written = true;
        const Status read = readFileInPieces(source, [&](std::string_view piece) {
            hash.add(piece);
            written = write(piece);
            return written;
        });
        if (!read) return read.error();
        if (written && (hash.size() != seen.size || hash.value() != seen.hash)) {
            Error changed;
            changed.message = trf("{1} 在复制时被改动", {pathToUtf8(source.filename())});
            changed.step = Step::FileChanged;
            return changed;
        }
        return Status();
    };
}

Result<fs::path> keepFileInHistory(const fs::path& saveFile, const FileIdentity& seen)
{
    return keepVersion(saveFile, seen.size, copyOfFileAsSeen(saveFile, seen), saveFile);
}

Result<fs::path> keepCopyInHistory(const fs::path& saveFile, const fs::path& copy, const FileIdentity& seen)
{
    return keepVersion(saveFile, seen.size, copyOfFileAsSeen(copy, seen), copy);
}

fs::path newestBackupVersion(const fs::path& saveFile)
{
    const fs::path folder = historyFolderFor(saveFile);
    if (folder.empty()) return {};
    const std::vector<VersionName> versions = versionsIn(folder);
    return versions.empty() ? fs::path() : versions.back().path;
}

Result<FileLock> lockSavesOf(const fs::path& saveFile, std::chrono::milliseconds patience)
{
    const fs::path folder = historyFolderFor(saveFile);
    if (folder.empty()) {
        const std::string problem = backupRootProblem();
        if (problem.empty()) return FileLock();
        return historyError(trf("无法保存{1}：{2}", {quotedFileName(saveFile), problem}));
    }
    if (const std::error_code created = createPrivateFolder(folder)) {
        return historyError(trf("无法保存{1}：无法创建备份历史的文件夹 {2}：{3}。{4}",
                                {quotedFileName(saveFile), pathToUtf8(folder), folderFailure(folder, created),
                                 tr(kCheckTheFolder)}));
    }
    return FileLock::acquire(folder / kLockName, saveFile, patience);
}

void pruneBackupHistory(const fs::path& saveFile, std::size_t keep)
{
    const fs::path folder = historyFolderFor(saveFile);
    if (folder.empty()) return;
    std::error_code ec;
    const std::vector<VersionName> versions = versionsIn(folder);
    for (std::size_t i = 0; i + keep < versions.size(); ++i) fs::remove(versions[i].path, ec);
    removeStaleTemporaries(folder / kLockName);
}

Result<SaveOutcome> restoreBackupVersion(const fs::path& saveFile, const fs::path& version,
                                         const std::optional<FileIdentity>& expected)
{
    const std::string untouched = trf("未写入任何文件，{1} 未改动。", {pathToUtf8(saveFile.filename())});
    Result<ByteString> bytes = readFile(version);
    if (!bytes) {
        Error error = bytes.error();
        error.message = trf("无法读取备份 {1}：{2}。{3}", {pathToUtf8(version), error.message, untouched});
        return error;
    }
    const Result<LoadedFile> loaded = loadSaveFile(bytes.value());
    if (!loaded) {
        Error error = loaded.error();
        error.message = trf("{1} 不是可以载入的存档文件：{2}。{3}", {pathToUtf8(version), error.message, untouched});
        return error;
    }
    return saveBytesTo(saveFile, bytes.value(), Backup::No, expected);
}

}  // namespace sg8
