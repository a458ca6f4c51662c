#include "data/large_pages.h"
#include "data/load_internal.h"
#include "data/quick_reader.h"
#include "data/save_format.h"

#include <cstdio>
#include <optional>

namespace sg8 {
namespace {

// The primary reader: walks the values by their kind bytes and lengths, checking
// every length against the bytes that remain before using it.
class ValueReader {
public:
    /// `wholeSize`: the file's size, when `bytes` are only its start.
    ValueReader(std::string_view bytes, std::uint64_t wholeSize) : bytes_(bytes), wholeSize_(wholeSize) {}

    std::size_t offset() const { return pos_; }
    bool atEnd() const { return pos_ >= wholeSize_; }
    std::size_t remaining() const { return static_cast<std::size_t>(wholeSize_ - pos_); }
    void seek(std::size_t offset) { pos_ = offset; }
    /// True once a read needed bytes beyond those given: what it then said is no verdict.
    bool ranPastStart() const { return ranPast_; }

    std::optional<ValueKind> peekKind() const
    {
        if (atEnd() || !have(pos_ + 1)) return std::nullopt;
        const auto kind = static_cast<std::uint8_t>(bytes_[pos_]);
        if (kind == static_cast<std::uint8_t>(ValueKind::IntValue)) return ValueKind::IntValue;
        if (kind == static_cast<std::uint8_t>(ValueKind::TextValue)) return ValueKind::TextValue;
        return std::nullopt;
    }

    /// Checks the value at the current offset and steps over it.
    Status skip()
    {
        const std::optional<ValueKind> kind = peekKind();
        if (!kind) return unexpected(N_("一个值"));
        return *kind == ValueKind::IntValue ? readInt(N_("整数值")).status() : readText(N_("文本值")).status();
    }

    Result<std::int32_t> readInt(std::string_view what)
    {
        if (peekKind() != ValueKind::IntValue) return unexpectedError(what, N_("整数值"));
        if (remaining() < kValueOverhead) return truncated(what);
        if (!have(pos_ + kValueOverhead)) return truncated(what);
        if (static_cast<std::uint8_t>(bytes_[pos_ + 5]) != kValueEnd) return noEnd(what, pos_ + 5);
        const std::int32_t value = readInt32LE(bytes_, pos_ + 1);
        pos_ += kValueOverhead;
        return value;
    }

    Result<std::string_view> readText(std::string_view what)
    {
        if (peekKind() != ValueKind::TextValue) return unexpectedError(what, N_("文本值"));
        if (remaining() < kValueOverhead) return truncated(what);
        if (!have(pos_ + 5)) return truncated(what);
        const std::int32_t length = readInt32LE(bytes_, pos_ + 1);
        if (length < 0 || static_cast<std::size_t>(length) > remaining() - kValueOverhead) {
            return formatError(trf("{1}的长度 {2} 超出了文件剩余的字节", {tr(what), std::to_string(length)}),
                               static_cast<std::int64_t>(pos_ + 1));
        }
        const std::size_t end = pos_ + 5 + static_cast<std::size_t>(length);
        if (!have(end + 1)) return truncated(what);
        if (static_cast<std::uint8_t>(bytes_[end]) != kValueEnd) return noEnd(what, end);
        const std::string_view payload = bytes_.substr(pos_ + 5, static_cast<std::size_t>(length));
        pos_ = end + 1;
        return payload;
    }

private:
    Status unexpected(std::string_view what) const { return unexpectedError(what, N_("值")); }

    Error unexpectedError(std::string_view what, const char* expected) const
    {
        if (atEnd()) return truncated(what);
        char found[8];
        std::snprintf(found, sizeof found, "%02X", static_cast<unsigned>(static_cast<std::uint8_t>(bytes_[pos_])));
        return formatError(trf("{1}处应为{2}，却是类型字节 {3}", {tr(what), tr(expected), found}),
                           static_cast<std::int64_t>(pos_));
    }

    Error truncated(std::string_view what) const
    {
        return formatError(trf("文件在{1}处提前结束", {tr(what)}), static_cast<std::int64_t>(pos_));
    }

    Error noEnd(std::string_view what, std::size_t at) const
    {
        return formatError(trf("{1}没有以 FF 结束", {tr(what)}), static_cast<std::int64_t>(at));
    }

    // Whether the bytes up to `end` are given; when not, the read is marked as past them.
    bool have(std::size_t end) const
    {
        if (end <= bytes_.size()) return true;
        ranPast_ = true;
        return false;
    }

    std::string_view bytes_;
    std::uint64_t wholeSize_;
    std::size_t pos_ = 0;
    mutable bool ranPast_ = false;
};

Error inGeneral(Error error, int general)
{
    error.general = general;
    error.message = inGeneralText(general, error.message);
    return error;
}

// Reads one general's values into `general`; `number` is its 1-based place.
Status readGeneral(ValueReader& reader, CustomGeneral& general, int number, Findings& findings)
{
    auto intInto = [&](std::int32_t& field, std::string_view what) -> Status {
        Result<std::int32_t> value = reader.readInt(what);
        if (!value) return value.error();
        field = value.value();
        return Status();
    };
    auto textInto = [&](GeneralText& field, std::string_view what) -> Status {
        Result<std::string_view> utf8 = reader.readText(what);
        if (!utf8) return utf8.error();
        field = GeneralText::fromUtf8(utf8.value());
        return Status();
    };

    std::int32_t secondId = 0;
    Status status = intInto(general.id, "ID");
    if (status) status = intInto(secondId, N_("第二个 ID"));
    if (!status) return status;
    noteIds(findings, number, general.id, secondId);

    // The texts and ints from the surname on, in field order; after portraitId an
    // older layout has only two texts, so the kind of the value after modelCode decides.
    for (int index = 1; index < kFieldCount && status; ++index) {
        const FieldInfo& field = kFields[static_cast<std::size_t>(index)];
        if (index == fieldIndex("modelHelmet") && reader.peekKind() != ValueKind::TextValue) {
            findings.olderLayout.push_back(number);
            index = fieldIndex("modelRightShoulder");
            continue;
        }
        status = field.kind == FieldKind::Int ? intInto(general.intField(index), field.name)
                                              : textInto(general.textField(index), field.name);
    }
    return status;
}

}  // namespace

// Reads the file value by value.
Result<Parsed> readByKinds(std::string_view bytes, Findings& findings, std::optional<std::uint64_t> wholeSize)
{
    const std::uint64_t size = wholeSize.value_or(bytes.size());
    const bool startOnly = size > bytes.size();
    ValueReader reader(bytes, size);
    // Whatever an error says once the reader needed bytes it wasn't given, it is no verdict.
    auto verdict = [&](Error error) -> Result<Parsed> {
        findings.ranPastStart = reader.ranPastStart();
        return error;
    };
    const std::size_t first = bytes.find(static_cast<char>(ValueKind::IntValue));
    if (first == std::string_view::npos && startOnly) {
        findings.ranPastStart = true;
        return formatError(std::string());
    }
    if (first == std::string_view::npos) {
        return formatError(std::string(bytes.empty() ? tr("文件是空的")
                                                     : tr("文件中没有任何整数值：这不是自创武将存档文件")));
    }
    findings.leadingBytes = first;
    reader.seek(first);

    Result<std::int32_t> header = reader.readInt(N_("文件头"));
    if (!header) return verdict(header.error());
    if (header.value() != 1) {
        return formatError(trf("第一个值是 {1}，不是 1：这不是自创武将存档文件", {std::to_string(header.value())}),
                           static_cast<std::int64_t>(first));
    }
    const std::size_t countOffset = reader.offset();
    Result<std::int32_t> count = reader.readInt(N_("武将数"));
    if (!count) return verdict(count.error());
    const std::int32_t n = count.value();
    if (n < 0) return formatError(trf("武将数为负数（{1}）", {std::to_string(n)}), static_cast<std::int64_t>(countOffset));
    const std::size_t room = reader.remaining() / kEmptyOlderGeneralSize;
    if (static_cast<std::size_t>(n) > room) {
        return formatError(trf("文件声明了 {1} 名武将，但剩余的 {2} 字节最多只能容纳 {3} 名",
                               {std::to_string(n), std::to_string(reader.remaining()), std::to_string(room)}),
                           static_cast<std::int64_t>(countOffset));
    }

    // Only the start of the file: its generals are read for what they say, one at a time.
    Parsed parsed;
    CustomGeneral scratch;
    if (!startOnly) {
        parsed.generals.reserve(static_cast<std::size_t>(n));
        preferLargePages(parsed.generals.data(), static_cast<std::size_t>(n) * sizeof(CustomGeneral));
        parsed.generals.resize(static_cast<std::size_t>(n));
    }
    for (int i = 0; i < n; ++i) {
        CustomGeneral& general = startOnly ? scratch : parsed.generals[static_cast<std::size_t>(i)];
        QuickReader quick(bytes, reader.offset());
        std::int32_t secondId = 0;
        if (quick.readGeneral(general, secondId)) {
            noteIds(findings, i + 1, general.id, secondId);
            reader.seek(quick.offset());
            continue;
        }
        general = CustomGeneral{};
        Status status = readGeneral(reader, general, i + 1, findings);
        if (!status) return verdict(inGeneral(status.error(), i + 1));
    }

    // The trailing value is the last value of the file; values before it are ignored.
    std::size_t lastOffset = 0;
    std::size_t values = 0;
    while (!reader.atEnd()) {
        lastOffset = reader.offset();
        if (Status status = reader.skip(); !status) return verdict(status.error());
        ++values;
    }
    if (values == 0) {
        return formatError(trf("文件在{1}处提前结束", {tr("结尾值")}), static_cast<std::int64_t>(reader.offset()));
    }
    reader.seek(lastOffset);
    Result<std::int32_t> trailer = reader.readInt(N_("结尾值"));
    if (!trailer) return verdict(trailer.error());
    parsed.trailerValue = trailer.value();
    findings.ignoredValues = values - 1;
    return parsed;
}

}  // namespace sg8
