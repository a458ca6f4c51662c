#include "data/save.h"

#include "data/backup_history.h"
#include "data/file_io.h"
#include "data/load.h"
#include "data/save_format.h"

#include <functional>
#include <system_error>

namespace sg8 {
namespace {

Error saveError(std::string message, Step step = Step::None)
{
    Error error;
    error.message = std::move(message);
    error.step = step;
    return error;
}

// A failed save's message: what went wrong, that nothing was saved, and what was left as it was.
std::string notSaved(const std::string& message, const std::string& untouched)
{
    return trf("{1}。未保存，{2}", {message, untouched});
}

Error fileChangedError(const std::filesystem::path& path, const std::string& untouched)
{
    return saveError(trf("文件已被修改：{1} 在载入之后被其他程序改动过（游戏是否正在运行？）。未保存，{2}",
                         {pathToUtf8(path.filename()), untouched}),
                     Step::FileChanged);
}

// Whether the file at `path` is still what the save read (`seen`): the same
// regular file, a link not followed, holding the same bytes. Size and time
// could only tell a change: the bytes are read again and compared by their hash.
// An error when the file can't be read to tell.
Result<bool> stillAsSeen(const std::filesystem::path& path, const FileIdentity& seen)
{
    if (!seen.exists) {
        std::error_code ec;
        return !std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    }
    if (seen.node.known() && regularFileNodeAt(path) != seen.node) return false;
    const FileIdentity now = fileStamp(path);
    if (!now.exists || now.size != seen.size) return false;
    const Result<FileIdentity> read = readFileIdentity(path);
    if (!read) return read.error();
    return read->sameContents(seen) && (!seen.node.known() || read->node == seen.node);
}

// Whether a file of this name can exist at all: its name within the file system's
// limit (255 bytes; 255 UTF-16 units on Windows).
bool nameFits(const std::filesystem::path& path)
{
#ifdef _WIN32
    return path.filename().wstring().size() <= 255;
#else
    return path.filename().native().size() <= 255;
#endif
}

// The safe save of bytes that have been checked: the steps after the check. The
// old file is copied into the history (and to .bak) piece by piece, so that it is
// never held beside the new bytes and the generals.
Result<SaveOutcome> writeChecked(const std::filesystem::path& named,
                                 const std::function<Status(const PieceWriter&)>& newBytes, Backup backup,
                                 const std::optional<FileIdentity>& expected)
{
    // The file the save writes is the one loaded: its links were followed when it
    // was read and are not followed again, so that a link put in its place
    // meanwhile leads nowhere else. Without a loaded file they are followed now.
    const std::filesystem::path path =
        expected && expected->exists && !expected->resolved.empty() ? expected->resolved : resolveLinks(named);
    SaveOutcome outcome;
    const std::string untouched(tr("原存档文件未改动。"));
    std::error_code ec;
    if (backup == Backup::Yes && !nameFits(backupPathFor(named))) {
        return saveError(trf("无法备份：备份文件名{1}超出了文件名长度的上限（255 字节），这样的文件无法存在。"
                             "可不备份为 .bak 再保存（原文件仍会存入备份历史）。未保存，{2}",
                             {quotedFileName(backupPathFor(named)), untouched}),
                         Step::Backup);
    }

    // Two saves of one file take turns: the second then finds the file the first
    // wrote, and refuses it below as changed.
    Result<FileLock> lock = lockSavesOf(path);
    if (!lock) {
        Error error = lock.error();
        error.message = notSaved(error.message, untouched);
        return error;
    }

    // What the file is now: read whole and hashed, whatever its size and time say
    // (they can't tell a same-size rewrite within the clock's tick). The copy into
    // the history checks the bytes again as it reads them.
    FileIdentity seen;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (exists) {
        Result<FileIdentity> read = readFileIdentity(path);
        if (!read) {
            Error error = read.error();
            error.message = notSaved(trf("无法读取原文件以存入备份历史：{1}", {error.message}), untouched);
            return error;
        }
        seen = read.value();
        // The file read must be the file itself at the path, not one a link put there leads to.
        if (regularFileNodeAt(path) != seen.node) return fileChangedError(named, untouched);
        if (expected && !seen.sameContents(*expected)) return fileChangedError(named, untouched);

        Result<std::filesystem::path> kept = keepFileInHistory(path, seen);
        if (!kept) {
            if (isFileChangedError(kept.error())) return fileChangedError(named, untouched);
            Error error = kept.error();
            error.message = notSaved(error.message, untouched);
            return error;
        }
        outcome.keptVersion = kept.value();

        if (backup == Backup::Yes) {
            ReplaceGuard copy;
            copy.permissionsFrom = path;
            if (Status copied = replaceFileWith(backupPathFor(named), copyOfFileAsSeen(path, seen), copy); !copied) {
                if (isFileChangedError(copied.error())) return fileChangedError(named, untouched);
                return saveError(notSaved(trf("备份失败：{1}", {copied.error().message}), untouched), Step::Backup);
            }
            outcome.backupMade = true;
        }
    } else if (expected && !seen.sameContents(*expected)) {
        return fileChangedError(named, untouched);
    }
    outcome.originalMissing = !exists;

    // A change made before the new file is written is refused outright; one made
    // after that is caught by the replace itself below.
    const Result<bool> unchanged = stillAsSeen(path, seen);
    if (!unchanged) {
        Error error = unchanged.error();
        error.message = notSaved(error.message, untouched);
        return error;
    }
    if (!unchanged.value()) return fileChangedError(named, untouched);

    ReplaceGuard guard;
    if (exists) guard.node = seen.node;
    // Where the files can't be exchanged: checked again after the new file is
    // written and flushed, right before the rename, for the game may write meanwhile.
    guard.stillAsSeen = [&] {
        const Result<bool> still = stillAsSeen(path, seen);
        return still && still.value();
    };
    // Where they are: what was replaced is the file the save copied, or another
    // program's version, which is kept in the history as well.
    // (By its bytes: the replace has made sure it is the file itself where it can.)
    FileIdentity seenBytes = seen;
    seenBytes.node = FileNode{};
    guard.onReplaced = [&](const std::filesystem::path& replaced) -> Status {
        const Result<bool> same = stillAsSeen(replaced, seenBytes);
        if (!same) return same.error();
        if (same.value()) return Status();
        Result<FileIdentity> theirs = readFileIdentity(replaced);
        if (!theirs) return theirs.error();
        Result<std::filesystem::path> kept = keepCopyInHistory(path, replaced, theirs.value());
        if (!kept) return kept.error();
        outcome.overwrittenVersion = kept->empty() ? newestBackupVersion(path) : kept.value();
        return Status();
    };
    const std::filesystem::path safeVersion = outcome.keptVersion.empty() ? newestBackupVersion(path) : outcome.keptVersion;
    guard.inPlaceWhereNeeded = exists && !safeVersion.empty();
    guard.safeCopy = trf("备份历史的 {1}", {pathToUtf8(safeVersion)});

    // What is written is hashed as it goes, to be compared with what reads back.
    ContentHash written;
    const Status replaced = replaceFileWith(
        path,
        [&](const PieceWriter& write) {
            return newBytes([&](std::string_view piece) {
                written.add(piece);
                return write(piece);
            });
        },
        guard);
    if (!replaced) {
        if (isFileChangedError(replaced.error())) return fileChangedError(named, untouched);
        Error error = replaced.error();
        // Past these steps the file is no longer the old one.
        if (error.step != Step::SyncFolder && error.step != Step::WriteInPlace && error.step != Step::History) {
            error.message = trf("{1}。{2}", {error.message, untouched});
        }
        return error;
    }

    // Read back piece by piece: a second copy of the file is never needed.
    const Result<FileIdentity> readBack = readFileIdentity(path);
    if (readBack && readBack->exists && (readBack->size != written.size() || readBack->hash != written.value())) {
        // Another program wrote the file between the replace and this look: its
        // version stays in the file, the edit goes into the history.
        const Result<std::filesystem::path> edit = keepProducedInHistory(path, written.size(), newBytes);
        const std::string whereTheEditIs =
            edit ? trf("本次的修改没有留在文件中，已存入备份历史的 {1}，可在编辑器的“备份…”窗口或用 sg8gen restore --from 恢复",
                       {pathToUtf8(edit->empty() ? newestBackupVersion(path) : edit.value())})
                 : trf("本次的修改没有留在文件中，也未能存入备份历史（{1}），请重新保存", {edit.error().message});
        std::string message = trf("保存后读回时发现{1}的内容与刚写入的不同：另一个程序（游戏是否正在运行？）在这期间写入了它。"
                                  "文件中现在是那个程序写入的内容，保留未动；{2}",
                                  {quotedFileName(named), whereTheEditIs});
        if (!safeVersion.empty()) message = trf("{1}。保存前的原内容在备份历史的 {2} 中", {message, pathToUtf8(safeVersion)});
        return saveError(std::move(message), Step::ReadBack);
    }
    if (!readBack || readBack->size != written.size() || readBack->hash != written.value()) {
        std::string message =
            trf("保存后读回校验失败：{1}", {readBack ? tr("内容与写入的不一致") : readBack.error().message});
        if (outcome.backupMade) message = trf("{1}。原文件已备份为 {2}", {message, pathToUtf8(backupPathFor(named))});
        if (!safeVersion.empty()) message = trf("{1}。原文件的内容在备份历史的 {2} 中", {message, pathToUtf8(safeVersion)});
        return saveError(std::move(message), Step::ReadBack);
    }
    outcome.written = readBack.value();
    pruneBackupHistory(path);
    return outcome;
}

}  // namespace

std::filesystem::path backupPathFor(const std::filesystem::path& path)
{
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

Result<SaveOutcome> saveGeneralsTo(const std::filesystem::path& path, const GeneralList& generals,
                                   std::int32_t trailerValue, Backup backup,
                                   const std::optional<FileIdentity>& expected)
{
    if (path.empty()) return saveError(std::string(tr("没有打开任何存档文件，无处保存。")));
    // The bytes must load back to the very same generals before anything is written.
    // They are made in pieces, checked, and made again as they are written (the
    // encoder gives the same bytes every time): the file is never held whole.
    LoadBackCheck check(generals, trailerValue);
    if (!encodeSaveFileInPieces(generals, trailerValue, [&](std::string_view piece) { return check.see(piece); }) ||
        !check.complete()) {
        return saveError(std::string(tr("保存前校验失败：生成的文件无法原样读回，未写入任何文件。")), Step::Check);
    }
    return writeChecked(
        path,
        [&](const PieceWriter& write) {
            encodeSaveFileInPieces(generals, trailerValue, write);
            return Status();
        },
        backup, expected);
}

Result<SaveOutcome> saveBytesTo(const std::filesystem::path& path, const ByteString& bytes, Backup backup,
                                const std::optional<FileIdentity>& expected)
{
    if (path.empty()) return saveError(std::string(tr("没有打开任何存档文件，无处保存。")));
    if (!loadSaveFile(bytes)) return saveError(std::string(tr("保存前校验失败：要写入的内容不是可以载入的存档文件，未写入任何文件。")),
                                                Step::Check);
    return writeChecked(
        path,
        [&](const PieceWriter& write) {
            write(bytes.view());
            return Status();
        },
        backup, expected);
}

Result<SaveOutcome> saveSaveFile(Model& model, Backup backup, IfChanged ifChanged)
{
    std::optional<FileIdentity> expected = model.fileIdentity;
    if (ifChanged == IfChanged::Overwrite && !model.savePath.empty()) {
        // Whatever is there now; the check right before the replace still guards
        // against a change made after the user agreed.
        // The file is still the one its links led to when it was loaded.
        const std::filesystem::path loaded =
            model.fileIdentity && !model.fileIdentity->resolved.empty() ? model.fileIdentity->resolved : model.savePath;
        Result<FileIdentity> now = readFileIdentity(loaded);
        if (!now) return now.error();
        expected = now.value();
        if (expected->exists) expected->resolved = loaded;
    }
    Result<SaveOutcome> saved = saveGeneralsTo(model.savePath, model.generals, model.trailerValue, backup, expected);
    if (saved) model.fileIdentity = saved->written;
    return saved;
}

std::string overwrittenVersionMessage(const std::filesystem::path& path, const SaveOutcome& outcome)
{
    return trf("已保存{1}，但保存的一瞬间发现它刚被其他程序改写过（游戏是否正在运行？）："
               "改写后的内容没有丢失，已存入备份历史：{2}，可从备份历史恢复。",
               {quotedFileName(path), pathToUtf8(outcome.overwrittenVersion)});
}

bool isFileChangedError(const Error& error)
{
    return error.step == Step::FileChanged;
}

}  // namespace sg8
