#include "data/file_identity.h"
#include "data/file_io.h"
#include "data/file_io_internal.h"
#include "data/large_pages.h"
#include "data/load.h"
#include "data/quick_reader.h"
#include "data/save_format.h"

#include <optional>
#include <string>
#include <variant>

namespace sg8 {
namespace {

// Reads a regular file (nothing before the first value, the newer layout, each
// id written twice alike, nothing between the last general and the trailing
// value) piece by piece as it comes in, so that it is never held whole beside
// the generals. Anything else is gathered whole as it goes on coming in, for the
// whole-file readers to read and say what they found: the file is read from disk
// once either way.
class PieceLoader {
public:
    explicit PieceLoader(std::uint64_t sizeOnDisk) : sizeOnDisk_(sizeOnDisk) {}

    bool take(std::string_view piece)
    {
        hash_.add(piece);
        if (!regular_) {
            whole_.append(piece);
            return true;
        }
        carry_.erase(0, at_);
        at_ = 0;
        carry_.append(piece);
        if (!readWhatIsThere()) gatherWhole();
        return true;
    }

    /// The generals and trailing value of a regular file, once every piece is
    /// taken; the whole file's bytes for anything else.
    std::variant<LoadedFile, ByteString> finish()
    {
        if (regular_) {
            const std::string_view rest = std::string_view(carry_).substr(at_);
            QuickReader reader(rest, 0);
            LoadedFile file;
            if (countRead_ && next_ == generals_.size() && reader.read(file.trailerValue) &&
                reader.offset() == rest.size()) {
                file.generals = std::move(generals_);
                return file;
            }
            gatherWhole();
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
            appendIntValue(whole_, static_cast<std::int32_t>(generals_.size()));
            for (std::size_t i = 0; i < next_; ++i) appendGeneral(whole_, generals_[i]);
        }
        GeneralList().swap(generals_);
        whole_.append(std::string_view(carry_).substr(at_));
        std::string().swap(carry_);
        at_ = 0;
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
            generals_.reserve(static_cast<std::size_t>(count));
            preferLargePages(generals_.data(), static_cast<std::size_t>(count) * sizeof(CustomGeneral));
            generals_.resize(static_cast<std::size_t>(count));
            countRead_ = true;
            at_ = reader.offset();
        }
        while (next_ < generals_.size()) {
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
    ContentHash hash_;
    std::string carry_;   // bytes read and not yet taken apart, from at_ on
    std::string whole_;   // an irregular file, gathered whole
    std::size_t at_ = 0;
    GeneralList generals_;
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
    std::variant<LoadedFile, ByteString> finished = pieces.finish();
    if (LoadedFile* regular = std::get_if<LoadedFile>(&finished)) {
        regular->identity = pieces.identity(stamp, node, resolveLinks(path));
        return std::move(*regular);
    }
    const ByteString contents = std::move(std::get<ByteString>(finished));
    Result<LoadedFile> loaded = loadSaveFile(contents);
    if (!loaded) {
        Error error = loaded.error();
        error.message = nothingLoaded(
            trf("无法载入{1}：文件已损坏，或者不是自创武将存档。详情：{2}。若它以前能打开，备份历史中有它每次保存前的版本："
                "可运行 sg8gen restore {3} 取回最近的一份，或在编辑器的“备份…”窗口中恢复",
                {quotedFileName(path), error.message, pathToUtf8(path)}));
        return error;
    }
    loaded->identity = pieces.identity(stamp, node, resolveLinks(path));
    return loaded;
}

}  // namespace sg8
