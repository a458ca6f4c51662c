/*
 * Fingerprints files so that a later check can tell whether a save changed. hashBytes hashes a
 * whole buffer at once. ContentHash takes bytes in any cutting: it buffers up to 32 in pending_
 * and mixes full blocks into four lanes, which value() folds together with the total size.
 * fileStamp reads size, time and node without the contents, and identityOfRead joins a stamp with
 * a hash. readFileIdentity and fileChangedSince stream the file through ContentHash.
 */
#include "data/file_identity.h"

#include "data/file_io.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>

namespace sg8 {

namespace fs = std::filesystem;

std::uint64_t hashBytes(std::string_view bytes)
{
    // Eight bytes at a time, each word mixed in by multiplication (fast enough for
    // a file of tens of megabytes at every save), then a final avalanche.
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ull;
    // Seeding with the length keeps apart inputs that differ only in trailing zero bytes, since
    // the tail below is padded with zeros.
    std::uint64_t hash = 0xCBF29CE484222325ull ^ (bytes.size() * multiplier);
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        // Words are read little-endian on every host, so a given input hashes the same on every
        // platform.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&word, bytes.data() + i, 8);  // the same little-endian word, read at once
        } else {
            for (int b = 7; b >= 0; --b) {
                word = (word << 8) | static_cast<std::uint8_t>(bytes[i + static_cast<std::size_t>(b)]);
            }
        }
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    }
    std::uint64_t tail = 0;
    // The last 0 to 7 bytes form one little-endian word with the last byte highest: 01 02 03 gives
    // 0x030201. With no tail, 0 is still mixed in.
    for (std::size_t b = bytes.size(); b > i; --b) tail = (tail << 8) | static_cast<std::uint8_t>(bytes[b - 1]);
    hash = (hash ^ tail) * multiplier;
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    hash ^= hash >> 32;
    return hash;
}

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t littleEndianWord(const char* bytes)
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, 8);
    } else {
        for (int b = 7; b >= 0; --b) word = (word << 8) | static_cast<std::uint8_t>(bytes[b]);
    }
    return word;
}

}  // namespace

void ContentHash::add(std::string_view bytes)
{
    total_ += bytes.size();
    if (pendingSize_ > 0) {
        // Bytes are regrouped into 32-byte blocks whatever the cutting. Adding 20 then 20 bytes
        // mixes one block and keeps 8 pending, just as adding 40 at once does.
        const std::size_t taken = std::min(bytes.size(), sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, bytes.data(), taken);
        pendingSize_ += taken;
        bytes.remove_prefix(taken);
        // Still short of a block: everything stays in pending_ and nothing is mixed.
        if (pendingSize_ < sizeof pending_) return;
        mixBlocks(std::string_view(pending_, sizeof pending_));
        pendingSize_ = 0;
    }
    const std::size_t whole = bytes.size() / sizeof pending_ * sizeof pending_;
    mixBlocks(bytes.substr(0, whole));
    bytes.remove_prefix(whole);
    std::memcpy(pending_, bytes.data(), bytes.size());
    pendingSize_ = bytes.size();
}

void ContentHash::mixBlocks(std::string_view blocks)
{
    // The lanes live in registers while the blocks pass: stored to the member
    // after each block, they would have to be reloaded, since the bytes could
    // (as far as the compiler knows) be the member itself.
    std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    auto mix = [](std::uint64_t& h, std::uint64_t word) {
        h = (h ^ word) * kMultiplier;
        h ^= h >> 29;
    };
    // blocks.size() must be a multiple of 32, as add ensures. Each block feeds one 8-byte word to
    // each lane.
    for (const char* block = blocks.data(); block != blocks.data() + blocks.size(); block += 32) {
        mix(a, littleEndianWord(block));
        mix(b, littleEndianWord(block + 8));
        mix(c, littleEndianWord(block + 16));
        mix(d, littleEndianWord(block + 24));
    }
    lanes_[0] = a;
    lanes_[1] = b;
    lanes_[2] = c;
    lanes_[3] = d;
}

std::uint64_t ContentHash::value() const
{
    // value() leaves the state unchanged, so more bytes can be added after calling it. The pending
    // tail is mixed in one byte at a time.
    std::uint64_t hash = total_ * kMultiplier;
    for (std::uint64_t lane : lanes_) {
        hash = (hash ^ lane) * kMultiplier;
        hash ^= hash >> 31;
    }
    for (std::size_t i = 0; i < pendingSize_; ++i) {
        hash = (hash ^ static_cast<std::uint8_t>(pending_[i])) * kMultiplier;
        hash ^= hash >> 29;
    }
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    hash ^= hash >> 32;
    return hash;
}

FileIdentity fileStamp(const fs::path& path)
{
    FileIdentity stamp;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing path, a folder or any error gives a stamp whose exists is false.
    if (ec || !fs::is_regular_file(status)) return stamp;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return stamp;
    const fs::file_time_type time = fs::last_write_time(path, ec);
    if (ec) return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.modified = static_cast<std::int64_t>(time.time_since_epoch().count());
    stamp.node = fileNodeOf(path).value_or(FileNode{});
    return stamp;
}

FileIdentity identityOfRead(const FileIdentity& stampBefore, const ContentHash& read)
{
    FileIdentity identity;
    identity.exists = true;
    identity.size = read.size();
    identity.hash = read.value();
    // A time taken before a read that saw other bytes would vouch for the wrong ones.
    identity.modified = stampBefore.exists && stampBefore.size == read.size() ? stampBefore.modified : 0;
    return identity;
}

FileIdentity identityOfRead(const FileIdentity& stampBefore, const ByteString& bytes)
{
    ContentHash hash;
    hash.add(bytes.view());
    return identityOfRead(stampBefore, hash);
}

Result<FileIdentity> readFileIdentity(const fs::path& path)
{
    const FileIdentity stamp = fileStamp(path);
    std::error_code ec;
    // Only a path that truly isn't there gives a non-existent identity. A folder, or a path whose
    // status failed, goes on to the read, and that read's failure becomes the error.
    if (!stamp.exists && !fs::exists(path, ec)) return FileIdentity{};
    ContentHash hash;
    FileNode node;
    const Status read = readFileInPieces(
        path,
        [&](std::string_view piece) {
            hash.add(piece);
            return true;
        },
        &node);
    if (!read) return read.error();
    FileIdentity identity = identityOfRead(stamp, hash);
    identity.node = node;
    identity.resolved = resolveLinks(path);
    return identity;
}

bool fileChangedSince(const fs::path& path, const FileIdentity& identity)
{
    const FileIdentity now = fileStamp(path);
    if (!now.exists || !identity.exists) {
        std::error_code ec;
        // The second test catches a path that exists but is not a regular file: if a file recorded
        // as missing is replaced by a folder, it counts as changed.
        return now.exists != identity.exists || fs::exists(path, ec) != identity.exists;
    }
    if (now.size != identity.size) return true;
    // Equal sizes prove nothing, so the file is read whole and its hash compared.
    const Result<FileIdentity> read = readFileIdentity(path);
    return !read || !read->sameContents(identity);
}

}  // namespace sg8
