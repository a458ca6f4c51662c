/*
 * Reads a save file by cutting it at its FF 22 seams. The first segment must hold the integer 1
 * and the second the number of generals, n. Each general then takes 31 segments, and some segments
 * are split at 0xFF into pieces. Integers are read little-endian from at most four bytes. A text
 * piece carries its length after its first byte, and the text is that piece's last bytes.
 * seamsTheCuttingRulesNeed works out from a file's start how many segments a full read will need;
 * readByCuttingRules builds every general record and records in Findings what the layout showed.
 */
#include "data/cutting.h"
#include "data/fields.h"
#include "data/load_internal.h"
#include "data/save_format.h"

#include <algorithm>

namespace sg8 {
namespace {

// The fallback: the cutting rules. The file is cut at its FF 22 seams; general i
// takes segments 31(i-1)+3 to 31(i-1)+33, and the segments that hold an int and
// texts are split at 0xFF into pieces.
constexpr std::size_t kSegmentsPerGeneral = 31;

// Little-endian over the first four bytes at most; a shorter piece leaves the high bytes zero. For
// example, bytes 01 02 give 513, and an empty piece gives 0.
std::int32_t pieceInt(std::string_view piece)
{
    std::uint32_t value = 0;
    for (std::size_t i = std::min<std::size_t>(piece.size(), 4); i-- > 0;) {
        value = (value << 8) | static_cast<std::uint8_t>(piece[i]);
    }
    return static_cast<std::int32_t>(value);
}

GeneralText pieceText(std::string_view piece)
{
    // For example, the piece X 03 00 00 00 'a' 'b' 'c' reads a length of 3 and yields "abc"; the
    // length is capped at the piece's size.
    const std::int32_t length = piece.size() > 1 ? pieceInt(piece.substr(1)) : 0;
    // A zero or negative length gives an empty text.
    if (length <= 0) return {};
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), piece.size());
    return GeneralText::fromUtf8(piece.substr(piece.size() - n));
}

// Splits at every 0xFF. Adjacent 0xFF bytes give empty pieces, a trailing 0xFF adds none, and an
// empty segment gives no pieces; for example, "a\xFFb\xFF" gives {"a", "b"}.
std::vector<std::string_view> pieces(std::string_view segment)
{
    std::vector<std::string_view> result;
    if (segment.empty()) return result;
    std::size_t start = 0;
    for (std::size_t at = segment.find('\xFF'); at != std::string_view::npos; at = segment.find('\xFF', start)) {
        result.push_back(segment.substr(start, at - start));
        start = at + 1;
    }
    if (start < segment.size()) result.push_back(segment.substr(start));
    return result;
}

}  // namespace

std::optional<std::uint64_t> seamsTheCuttingRulesNeed(std::string_view start)
{
    const std::vector<std::string_view> segments =
        segmentViews(start, static_cast<std::uint8_t>(ValueKind::IntValue), kValueEnd);
    // Fewer than two segments means the start is too short to decide yet.
    if (segments.size() < 2) return std::nullopt;
    const std::int32_t n = pieceInt(segments[1]);
    // A header other than 1, or a negative count, means no number of seams will make this file
    // readable by these rules.
    if (pieceInt(segments[0]) != 1 || n < 0) return kNoSeamsWillDo;
    // For example, 3 generals need 31 × 3 + 2 = 95 segments.
    return kSegmentsPerGeneral * static_cast<std::uint64_t>(n) + 2;
}

Result<Parsed> readByCuttingRules(std::string_view bytes, Findings& findings)
{
    const std::vector<std::string_view> segments =
        segmentViews(bytes, static_cast<std::uint8_t>(ValueKind::IntValue), kValueEnd);
    if (segments.empty()) return formatError(std::string(tr("文件中找不到任何值的分隔（FF 22）")));
    if (pieceInt(segments[0]) != 1) {
        return formatError(trf("第一个值是 {1}，不是 1：这不是自创武将存档文件", {std::to_string(pieceInt(segments[0]))}));
    }
    if (segments.size() < 2) return formatError(std::string(tr("文件只有文件头，没有武将数")));
    const std::int32_t n = pieceInt(segments[1]);
    if (n < 0) return formatError(trf("武将数为负数（{1}）", {std::to_string(n)}));
    // For example, 2 generals need 64 segments: the header, the count, and 31 for each general.
    const std::size_t needed = kSegmentsPerGeneral * static_cast<std::size_t>(n) + 2;
    if (segments.size() < needed) {
        // Only whole generals are counted: 40 segments give (40 − 2) / 31 = 1.
        return formatError(trf("文件声明了 {1} 名武将，但只有 {2} 名武将的数据",
                               {std::to_string(n), std::to_string((segments.size() - 2) / kSegmentsPerGeneral)}));
    }
    findings.leadingBytes = bytes.find(static_cast<char>(ValueKind::IntValue));

    // Records are added as they are read: a file of bare seams can declare many
    // generals cheaply, and fails at the first one.
    Parsed parsed;
    for (int i = 0; i < n; ++i) {
        // For the first general, b is 2, right after the header and the count.
        const std::size_t b = kSegmentsPerGeneral * static_cast<std::size_t>(i) + 2;  // 0-based segment of the id
        CustomGeneral& general = parsed.generals.emplace_back();
        general.id = pieceInt(segments[b]);

        const std::vector<std::string_view> names = pieces(segments[b + 1]);
        if (names.size() < 5) return formatError(std::string(tr("ID 与姓名所在的段少于 5 段")), std::nullopt, i + 1);
        // Passes the general's 1-based number, the id from the id segment, and the first piece of
        // the name segment.
        noteIds(findings, i + 1, general.id, pieceInt(names[0]));
        for (int k = 0; k < 4; ++k) {
            // Pieces 1 to 4 fill the four text fields that start at the surname, in field order.
            general.textField(fieldIndex("surname") + k) = pieceText(names[static_cast<std::size_t>(k) + 1]);
        }

        const std::vector<std::string_view> looks = pieces(segments[b + 2]);
        if (looks.size() < 3) return formatError(std::string(tr("头像 ID 与模型代码所在的段少于 3 段")), std::nullopt, i + 1);
        general.portraitId = pieceInt(looks[0]);
        general.illustrationCode = pieceText(looks[1]);
        general.modelCode = pieceText(looks[2]);
        // Six or more pieces carry the three model parts. With fewer, those fields keep their
        // defaults and the general's number goes into olderLayout.
        if (looks.size() >= 6) {
            general.modelHelmet = pieceText(looks[3]);
            general.modelLeftShoulder = pieceText(looks[4]);
            general.modelRightShoulder = pieceText(looks[5]);
        } else {
            findings.olderLayout.push_back(i + 1);
        }

        general.weaponType = pieceInt(segments[b + 3]);
        general.gender = pieceInt(segments[b + 4]);
        const std::vector<std::string_view> speech = pieces(segments[b + 5]);
        if (speech.size() < 2) return formatError(std::string(tr("对话风格与语音所在的段少于 2 段")), std::nullopt, i + 1);
        general.dialogueStyle = pieceInt(speech[0]);
        general.voice = pieceText(speech[1]);
        // Each field after the voice has a segment of its own.
        constexpr int firstAlone = fieldIndex("voice") + 1;
        for (int field = firstAlone; field < kFieldCount; ++field) {
            // The k-th field after the voice is read from segment b + 6 + k.
            general.intField(field) = pieceInt(segments[b + 6 + static_cast<std::size_t>(field - firstAlone)]);
        }
    }

    // The trailing value: the payload of the value that starts at the last seam.
    const std::size_t lastSeam = bytes.rfind(std::string_view("\xFF\x22", 2));
    const std::string_view tail = bytes.substr(lastSeam + 2);
    // The trailing value is the integer up to the first 0xFF after the last seam.
    parsed.trailerValue = pieceInt(tail.substr(0, tail.find('\xFF')));
    // Counts the segments beyond those the declared generals use.
    findings.ignoredValues = segments.size() - needed;
    return parsed;
}

}  // namespace sg8
