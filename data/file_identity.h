#pragma once

#include "data/error.h"
#include "data/text.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace sg8 {

/// Which file a path led to: the device and the file's number on it (st_dev and
/// st_ino on POSIX; the volume serial number and the file index on Windows). Two
/// paths that lead to one node are one file.
struct FileNode {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool known() const { return device != 0 || index != 0; }
    friend bool operator==(const FileNode&, const FileNode&) = default;
};

/// What a save file was when the program read it: whether it was there, its
/// size, its modification time, a hash of its bytes, the file it was (its node)
/// and where it really was (`resolved`: a symbolic link followed when it was read).
/// The game rewrites the file while it runs; comparing identities tells whether it
/// did. Size and time can only tell that a file changed, never that it didn't:
/// a clock that counts whole seconds (FAT, exFAT, some ext4) gives a same-size
/// rewrite within the second the same time. Sameness is told by the contents.
struct FileIdentity {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  ///< the file system's modification time, in its own ticks
    std::uint64_t hash = 0;     ///< ContentHash of the contents
    FileNode node;              ///< the file that was read; unknown for an identity built from bytes
    std::filesystem::path resolved;  ///< the file's own path, a symbolic link followed; empty when unknown

    /// Same contents.
    bool sameContents(const FileIdentity& other) const
    {
        return exists == other.exists && size == other.size && hash == other.hash;
    }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// A 64-bit hash of the bytes (not for security). The backup history names its
/// folders by it, so its values must never change.
std::uint64_t hashBytes(std::string_view bytes);

/// A 64-bit hash of a file's contents, fed piece by piece in any cutting (not for
/// security: it tells two versions of a file apart). Four words are mixed in at
/// once, so that hashing tens of megabytes at every open and save costs little.
class ContentHash {
public:
    void add(std::string_view bytes);
    std::uint64_t value() const;
    /// How many bytes have been added.
    std::uint64_t size() const { return total_; }

    static std::uint64_t of(std::string_view bytes)
    {
        ContentHash hash;
        hash.add(bytes);
        return hash.value();
    }

private:
    void mixBlocks(std::string_view blocks);  ///< whole blocks of 32 bytes

    std::uint64_t lanes_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                               0x082EFA98EC4E6C89ull};
    char pending_[32] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

/// Size, modification time and node of the file at `path`, without reading it;
/// `exists` is false when nothing (or a folder) is there.
FileIdentity fileStamp(const std::filesystem::path& path);

/// The identity of the bytes read from a file whose stamp was taken just before
/// the reading, hashed as they came: when the file changed in between, the time
/// is left out, so that only the hash can vouch for it later.
FileIdentity identityOfRead(const FileIdentity& stampBefore, const ContentHash& read);
FileIdentity identityOfRead(const FileIdentity& stampBefore, const ByteString& bytes);

/// Reads the file at `path` piece by piece and gives its identity (its node the
/// one of the file read, its resolved path the path with symbolic links followed);
/// a missing file is an identity that doesn't exist, a file that can't be read is
/// an error.
Result<FileIdentity> readFileIdentity(const std::filesystem::path& path);

/// True when the file at `path` no longer holds what `identity` describes. A
/// different size tells that at once; a same size is only believed once the file
/// is read and its contents hash alike, whatever its time says. A file that can't
/// be read counts as changed.
bool fileChangedSince(const std::filesystem::path& path, const FileIdentity& identity);

}  // namespace sg8
