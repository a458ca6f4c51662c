#include "data/file_identity.h"
#include "data/file_io.h"
#include "data/file_io_internal.h"
#include "data/large_pages.h"
#include "data/load.h"
#include "data/load_internal.h"
#include "data/quick_reader.h"
#include "data/save_format.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

namespace sg8 {
namespace {

/// The file must be read again, whole: what its start showed could not decide.
struct ReadWholeAgain {};

// Reads a regular file (nothing before the first value, the newer layout, each
// id written twice alike, nothing between the last general and the trailing
// value) piece by piece as it comes in, so that it is never held whole beside
// the generals. Anything else is gathered whole as it goes on coming in, for the
// whole-file readers to read and say what they found: the file is read from disk
// once either way.
//
// A damaged file is refused by what its start shows, so that refusing it costs
// memory by the damage's place, not the file's size: as the gathered start
// doubles, the value reader reads it as the start of a file of the size on disk.
// Once it finds an error there (the very error it would find in the whole file),
// the start is dropped and the rest only counted for the FF 22 seams the
// cutting rules would need; too few, and the file is refused with that error.
// Enough, and it is read again whole (rare: a damaged file the fallback can read).
class PieceLoader {
public:
    explicit PieceLoader(std::uint64_t sizeOnDisk) : sizeOnDisk_(sizeOnDisk) {}

    bool take(std::string_view piece)
    {
        hash_.add(piece);
        taken_ += piece.size();
        if (refusal_) return countSeams(piece);
        if (!regular_) {
            whole_.append(piece);
            return lookForDamage();
        }
        carry_.erase(0, at_);
        at_ = 0;
        carry_.append(piece);
        if (!readWhatIsThere()) gatherWhole();
        return true;
    }

    /// The generals and trailing value of a regular file, once every piece is
    /// taken; the whole file's bytes for anything else; the value reader's error
    /// for a file refused by its start.
    std::variant<LoadedFile, ByteString, Error, ReadWholeAgain> finish()
    {
        if (regular_ && !refusal_) {
            const std::string_view rest = std::string_view(carry_).substr(at_);
            QuickReader reader(rest, 0);
            LoadedFile file;
            if (countRead_ && next_ == count_ && reader.read(file.trailerValue) &&
                reader.offset() == rest.size()) {
                file.generals = std::move(generals_);
                return file;
            }
            gatherWhole();
        }
        if (refusal_) {
            if (seamsNeeded_ == kNoSeamsWillDo) return *refusal_;
            // Enough seams, or a file whose size changed while it was read: read again.
            if (seams_ >= seamsNeeded_ || taken_ != sizeOnDisk_) return ReadWholeAgain{};
            return *refusal_;
        }
        return ByteString(std::move(whole_));
    }

    /// The identity of the file read: `node` the one read, `resolved` where it is.
    FileIdentity identity(const FileIdentity& stampBefore, const FileNode& node, const std::filesystem::path& resolved) const
    {
        FileIdentity identity = identityOfRead(stampBefore, hash_);
        identity.node = node;
        identity.resolved = resolved;
        return identity;
    }

private:
    // From here on the file is gathered whole. What was taken apart so far is
    // exactly what the encoder writes for it, so it is written again in front of
    // the bytes not yet taken apart.
    void gatherWhole()
    {
        regular_ = false;
        if (countRead_) {
            appendIntValue(whole_, 1);
            appendIntValue(whole_, static_cast<std::int32_t>(count_));
            for (std::size_t i = 0; i < next_; ++i) appendGeneral(whole_, generals_[i]);
        }
        GeneralList().swap(generals_);
        whole_.append(std::string_view(carry_).substr(at_));
        std::string().swap(carry_);
        at_ = 0;
        lookForDamage();
    }

    // Reads the start gathered so far, each time it has doubled, for an error the
    // whole file would have; false when reading on can't change the verdict.
    bool lookForDamage()
    {
        if (whole_.size() < checkAt_ || whole_.size() >= sizeOnDisk_) return true;
        checkAt_ = whole_.size() * 2;
        Findings findings;
        Result<Parsed> start = readByKinds(whole_, findings, sizeOnDisk_);
        if (start || findings.ranPastStart) return true;
        const std::optional<std::uint64_t> needed = seamsTheCuttingRulesNeed(whole_);
        if (!needed) return true;  // the start doesn't show what the fallback needs yet
        refusal_ = start.error();
        seamsNeeded_ = *needed;
        const bool goOn = seamsNeeded_ != kNoSeamsWillDo && countSeams(whole_);
        std::string().swap(whole_);
        return goOn;
    }

    // Counts the FF 22 seams; false once the count decides.
    bool countSeams(std::string_view piece)
    {
        for (std::size_t at = 0; at < piece.size(); ++at) {
            const char byte = piece[at];
            if (byte == '\x22' && lastByte_ == '\xFF') ++seams_;
            lastByte_ = byte;
        }
        return seams_ < seamsNeeded_;
    }

private:
    bool readWhatIsThere()
    {
        QuickReader reader(carry_, at_);
        if (!countRead_) {
            std::int32_t header = 0, count = 0;
            if (!reader.read(header) || !reader.read(count)) return reader.ranShort();
            if (header != 1 || count < 0 ||
                static_cast<std::uint64_t>(count) > sizeOnDisk_ / kEmptyOlderGeneralSize) {
                return false;
            }
            // Room as the generals come, not as many as announced: a damaged count
            // (or a file cut short) must not cost memory for generals that aren't there.
            count_ = static_cast<std::size_t>(count);
            const std::size_t room = std::min<std::size_t>(count_, kFirstRoom);
            generals_.reserve(room);
            preferLargePages(generals_.data(), room * sizeof(CustomGeneral));
            countRead_ = true;
            at_ = reader.offset();
        }
        while (next_ < count_) {
            if (generals_.size() == generals_.capacity()) {
                generals_.reserve(std::min(count_, 2 * generals_.capacity()));
                preferLargePages(generals_.data(), generals_.capacity() * sizeof(CustomGeneral));
            }
            if (generals_.size() == next_) generals_.emplace_back();
            CustomGeneral& general = generals_[next_];
            std::int32_t secondId = 0;
            if (!reader.readGeneral(general, secondId)) return reader.ranShort();
            if (secondId != general.id) return false;
            at_ = reader.offset();
            ++next_;
        }
        // After the last general only the trailing value may follow.
        return carry_.size() - at_ <= kValueOverhead;
    }

    std::uint64_t sizeOnDisk_;
    std::uint64_t taken_ = 0;
    ContentHash hash_;
    std::size_t checkAt_ = std::size_t{1} << 16;
    std::optional<Error> refusal_;      // the error the start shows
    std::uint64_t seamsNeeded_ = 0;
    std::uint64_t seams_ = 0;
    char lastByte_ = 0;
    std::string carry_;   // bytes read and not yet taken apart, from at_ on
    std::string whole_;   // an irregular file, gathered whole
    std::size_t at_ = 0;
    static constexpr std::size_t kFirstRoom = std::size_t{1} << 14;
    GeneralList generals_;
    std::size_t count_ = 0;  // the generals the file announces
    std::size_t next_ = 0;
    bool countRead_ = false;
    bool regular_ = true;
};

}  // namespace

Result<LoadedFile> loadSaveFile(const std::filesystem::path& path)
{
    // What a killed save left beside the file goes, once its process is gone.
    removeStaleTemporaries(path);
    const FileIdentity stamp = fileStamp(path);
    PieceLoader pieces(stamp.size);
    FileNode node;
    const Status read = readFileInPieces(path, [&](std::string_view piece) { return pieces.take(piece); }, &node);
    if (!read) {
        Error error = read.error();
        error.message = nothingLoaded(error.message);
        return error;
    }
    auto damaged = [&](Error error) -> Result<LoadedFile> {
        error.message = nothingLoaded(
            trf("无法载入{1}：文件已损坏，或者不是自创武将存档。详情：{2}。若它以前能打开，备份历史中有它每次保存前的版本："
                "可运行 sg8gen restore {3} 取回最近的一份，或在编辑器的“备份…”窗口中恢复",
                {quotedFileName(path), error.message, pathToUtf8(path)}));
        return error;
    };
    std::variant<LoadedFile, ByteString, Error, ReadWholeAgain> finished = pieces.finish();
    if (LoadedFile* regular = std::get_if<LoadedFile>(&finished)) {
        regular->identity = pieces.identity(stamp, node, resolveLinks(path));
        return std::move(*regular);
    }
    if (Error* refused = std::get_if<Error>(&finished)) return damaged(std::move(*refused));
    FileIdentity identity;
    ByteString contents;
    if (std::holds_alternative<ReadWholeAgain>(finished)) {
        std::string whole;
        ContentHash hash;
        const FileIdentity again = fileStamp(path);
        const Status reread = readFileInPieces(
            path,
            [&](std::string_view piece) {
                hash.add(piece);
                whole.append(piece);
                return true;
            },
            &node);
        if (!reread) {
            Error error = reread.error();
            error.message = nothingLoaded(error.message);
            return error;
        }
        contents = ByteString(std::move(whole));
        identity = identityOfRead(again, hash);
        identity.node = node;
        identity.resolved = resolveLinks(path);
    } else {
        contents = std::move(std::get<ByteString>(finished));
        identity = pieces.identity(stamp, node, resolveLinks(path));
    }
    Result<LoadedFile> loaded = loadSaveFile(contents);
    if (!loaded) return damaged(loaded.error());
    loaded->identity = identity;
    return loaded;
}

}  // namespace sg8
