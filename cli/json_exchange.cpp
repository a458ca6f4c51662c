/*
 * Writes generals as JSON and reads them back. writeJson builds the text by hand in a fixed
 * layout, with fields in kFields order, flushing after each general. readJson drives nlohmann's
 * SAX parser with GeneralsReader, a state machine over where the parse stands (before the root, in
 * the root, in the array, in a general, after the root). GeneralsReader fills one CustomGeneral at
 * a time and hands it to the sink when its object closes. Any shape other than the fixed one is
 * refused when it opens, and syntax errors are turned into a line and column.
 */
#include "cli/json_exchange.h"

#include "cli/field_notes.h"
#include "data/catalog.h"
#include "data/field_labels.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace sg8::cli {
namespace {

using Json = nlohmann::json;

// The two keys of the top object; key() compares incoming names against them.
constexpr std::string_view kTrailerKey = "trailerValue";
constexpr std::string_view kGeneralsKey = "generals";

// An error that carries only a message: no byte offset and no general number.
Error plainError(std::string message)
{
    Error error;
    error.message = std::move(message);
    return error;
}

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        }
        }
    }
    out.append(text.substr(plain));
    out += '"';
}

/// What a JSON value is, in the words of the messages.
enum class ValueKind { Object, Array, String, Integer, TooLarge, Fraction, Boolean, Null };

// Integer and TooLarge share one word, because an oversized number is still called an integer in
// the messages.
std::string kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Object: return std::string(tr("对象"));
    case ValueKind::Array: return std::string(tr("数组"));
    case ValueKind::String: return std::string(tr("字符串"));
    case ValueKind::Integer:
    case ValueKind::TooLarge: return std::string(tr("整数"));
    case ValueKind::Fraction: return std::string(tr("小数"));
    case ValueKind::Boolean: return std::string(tr("布尔值"));
    case ValueKind::Null: return "null";
    }
    return "";
}

/// "第 18 行第 14 列": where the character at byte `offset` of `bytes` lies, both counted from 1.
std::string lineAndColumn(std::string_view bytes, std::size_t offset)
{
    if (offset > bytes.size()) offset = bytes.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    std::size_t column = 0;
    // The column counts characters: every byte that isn't a UTF-8 continuation byte (10xxxxxx)
    // adds one. Two 3-byte characters before an x give 2, so x is reported at column 3.
    for (std::size_t i = lineStart; i < offset; ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) ++column;
    }
    return trf("第 {1} 行第 {2} 列", {std::to_string(line), std::to_string(column + 1)});
}

/// Builds the generals from the parser's events, one general at a time. The
/// shape is fixed (an object of two keys, an array of flat objects), so any
/// value nested deeper than a field is refused as it opens: no input can nest
/// the reader deeper than three levels.
class GeneralsReader final : public nlohmann::json_sax<Json> {
public:
    explicit GeneralsReader(GeneralSink& sink) : sink_(sink) {}

    // Set only when the root's trailer value passes the int check; readJson reads it after a
    // successful parse.
    std::optional<std::int32_t> trailerValue;
    std::optional<Error> error;
    // Set only for syntax errors, which are the errors that get a line and column.
    std::size_t errorOffset = 0;

    bool null() override { return value(ValueKind::Null, {}); }
    bool boolean(bool) override { return value(ValueKind::Boolean, {}); }
    bool number_integer(number_integer_t number) override
    {
        return value(ValueKind::Integer, number);
    }
    bool number_unsigned(number_unsigned_t number) override
    {
        // Values above int64's maximum keep their digits for the out-of-range message.
        if (number > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            rawNumber_ = std::to_string(number);
            return value(ValueKind::TooLarge, {});
        }
        return value(ValueKind::Integer, static_cast<std::int64_t>(number));
    }
    bool number_float(number_float_t, const string_t& text) override
    {
        // An integer too long for 64 bits arrives here too: it is out of range, not a fraction.
        rawNumber_ = text;
        // For example, 99999999999999999999 is too big even for 64 unsigned bits, arrives here
        // without '.', 'e' or 'E', and so is reported as out of range.
        return value(text.find_first_of(".eE") == std::string::npos ? ValueKind::TooLarge : ValueKind::Fraction, {});
    }
    bool string(string_t& text) override
    {
        // The pointer refers to the parser's string and is used at once by value(), within this
        // callback.
        text_ = &text;
        return value(ValueKind::String, {});
    }
    bool binary(binary_t&) override { return fail(plainError(std::string(tr("JSON 中不能有二进制数据")))); }

    // An object is allowed only as the root or as an array element. Anywhere else, value() refuses
    // it, which keeps the nesting at three levels.
    bool start_object(std::size_t) override
    {
        switch (place_) {
        case Place::Start: place_ = Place::Root; return true;
        case Place::Generals:
            place_ = Place::General;
            seen_ = {};
            nextField_ = 0;
            // Resetting here also clears whatever the sink left in general_ when it took the
            // previous one.
            general_ = CustomGeneral{};
            return true;
        default: return value(ValueKind::Object, {});
        }
    }
    bool end_object() override
    {
        // Objects open only at the root or in the array, so a closing object is either a general
        // or the root.
        if (place_ == Place::General) {
            for (const FieldInfo& field : kFields) {
                if (!seen_[static_cast<std::size_t>(field.index)]) {
                    return fail(fieldError(number(), field.name, tr("缺少这个字段")));
                }
            }
            sink_.take(general_);
            ++generals_;
            place_ = Place::Generals;
            return true;
        }
        // The root ends.
        if (!trailerValue) return fail(plainError(std::string(tr("顶层缺少 trailerValue"))));
        if (!generalsSeen_) return fail(plainError(std::string(tr("顶层缺少 generals"))));
        place_ = Place::Done;
        return true;
    }
    bool start_array(std::size_t) override
    {
        // An array is accepted only as the value of generals; every other array fails in value().
        if (place_ == Place::Root && key_ == RootKey::Generals) {
            place_ = Place::Generals;
            return true;
        }
        return value(ValueKind::Array, {});
    }
    bool end_array() override
    {
        // The generals array is the only array that can be open, so closing one always returns to
        // the root.
        place_ = Place::Root;
        return true;
    }
    bool key(string_t& name) override
    {
        if (place_ == Place::Root) {
            key_ = name == kTrailerKey ? RootKey::Trailer : name == kGeneralsKey ? RootKey::Generals : RootKey::None;
            if (key_ == RootKey::None) return fail(plainError(trf("顶层有未知的键 {1}", {name})));
            // A repeated top-level key is refused before it is marked as seen.
            const bool again = key_ == RootKey::Trailer ? trailerSeen_ : generalsSeen_;
            if (again) return fail(plainError(trf("键 {1} 出现了两次", {name})));
            (key_ == RootKey::Trailer ? trailerSeen_ : generalsSeen_) = true;
            return true;
        }
        // Fields come in field order when the file is an export: try the next one first.
        const FieldInfo* field = nextField_ < kFieldCount && kFields[static_cast<std::size_t>(nextField_)].name == name
                                     ? &kFields[static_cast<std::size_t>(nextField_)]
                                     : findFieldByKeyOrLabel(name);
        // The name is tried first as the expected next field; failing that, it is looked up by key
        // or label.
        if (!field) return fail(fieldError(number(), name, tr("未知的字段")));
        if (seen_[static_cast<std::size_t>(field->index)]) return fail(fieldError(number(), name, tr("出现了两次")));
        seen_[static_cast<std::size_t>(field->index)] = true;
        field_ = field;
        // After field 3 is matched, field 4's name is tried first, so an export in order never
        // needs the lookup.
        nextField_ = field->index + 1;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& problem) override
    {
        // A number too large for a double ends the parse here: it is no int, wherever it stands.
        if (problem.id == 406) {
            // Fraction makes value() fail in every place, so the parse stops with a message that
            // names this number.
            rawNumber_ = token;
            return value(ValueKind::Fraction, {});
        }
        // The reported offset is one byte before the parser's position, and 0 stays 0.
        errorOffset = position == 0 ? 0 : position - 1;
        Error syntax = plainError(std::string(tr("JSON 格式错误")));
        syntax.offset = static_cast<std::int64_t>(errorOffset);
        error = syntax;
        return false;
    }

private:
    enum class Place { Start, Root, Generals, General, Done };
    enum class RootKey { None, Trailer, Generals };

    // generals_ counts the generals already handed on, so this is the 1-based number of the one
    // being read.
    int number() const { return generals_ + 1; }

    // Returning false makes sax_parse stop at once, leaving the error in place.
    bool fail(Error failure)
    {
        error = std::move(failure);
        return false;
    }

    /// The problem with a value where an int belongs, or nothing.
    std::optional<Error> intProblem(ValueKind kind, std::int64_t integer) const
    {
        // A fraction or out-of-range number is named by its text; any other kind is named by its
        // type; an integer that doesn't fit is reported by int32Problem.
        if (kind == ValueKind::Fraction) return plainError(trf("{1} 不是整数", {rawNumber_}));
        if (kind == ValueKind::TooLarge) return plainError(trf("{1} 超出 32 位整数的范围（-2147483648 到 2147483647）", {rawNumber_}));
        if (kind != ValueKind::Integer) return plainError(trf("应为整数，却是{1}", {kindName(kind)}));
        if (std::optional<std::string> problem = int32Problem(integer)) return plainError(*problem);
        return std::nullopt;
    }

    bool value(ValueKind kind, std::int64_t integer)
    {
        switch (place_) {
        case Place::Start:
            return fail(plainError(trf("顶层应为对象 {\"trailerValue\": …, \"generals\": […]}，却是{1}", {kindName(kind)})));
        case Place::Root:
            // key() has already refused unknown keys, so here the key is either generals, whose
            // value must be an array, or the trailer.
            if (key_ == RootKey::Generals) return fail(plainError(trf("generals 应为数组，却是{1}", {kindName(kind)})));
            if (std::optional<Error> problem = intProblem(kind, integer)) {
                return fail(plainError(trf("trailerValue：{1}", {problem->message})));
            }
            // intProblem has checked the 32-bit range, so the cast keeps the value.
            trailerValue = static_cast<std::int32_t>(integer);
            return true;
        case Place::Generals: {
            Error notObject = plainError(trf("第 {1} 名武将应为对象，却是{2}", {std::to_string(number()), kindName(kind)}));
            notObject.general = number();
            return fail(notObject);
        }
        case Place::General:
            // field_ is the field that key() matched just before this value.
            if (field_->kind == FieldKind::Int) {
                if (std::optional<Error> problem = intProblem(kind, integer)) {
                    return fail(fieldError(number(), field_->name, problem->message));
                }
                general_.intField(field_->index) = static_cast<std::int32_t>(integer);
                return true;
            }
            if (kind != ValueKind::String) {
                return fail(fieldError(number(), field_->name, trf("应为字符串，却是{1}", {kindName(kind)})));
            }
            // The parser has checked the UTF-8 of every string.
            general_.textField(field_->index).assignUtf8(*text_);
            return true;
        // Anything after the root falls through to the message below the switch.
        case Place::Done: break;
        }
        return fail(plainError(std::string(tr("顶层之后还有内容"))));
    }

    GeneralSink& sink_;
    int generals_ = 0;  // taken by the sink
    Place place_ = Place::Start;
    RootKey key_ = RootKey::None;
    bool trailerSeen_ = false;
    bool generalsSeen_ = false;
    CustomGeneral general_;
    std::array<bool, kFieldCount> seen_{};
    int nextField_ = 0;
    const FieldInfo* field_ = nullptr;
    string_t* text_ = nullptr;
    std::string rawNumber_;
};

}  // namespace

void writeJson(const GeneralList& generals, std::int32_t trailerValue, ExchangeOutput& out)
{
    out.bytes += "{\n  \"trailerValue\": " + std::to_string(trailerValue) + ",\n  \"generals\": [";
    int number = 0;
    std::string replaced;
    for (const CustomGeneral& general : generals) {
        ++number;
        // Every general except the first is preceded by a comma.
        out.bytes += number == 1 ? "\n    {" : ",\n    {";
        for (const FieldInfo& field : kFields) {
            // Every field except the one of index 0 is preceded by a comma.
            out.bytes += field.index == 0 ? "\n      \"" : ",\n      \"";
            out.bytes += field.name;
            out.bytes += "\": ";
            if (field.kind == FieldKind::Int) {
                out.bytes += std::to_string(general.intField(field.index));
            } else {
                // exchangeText supplies the text to write and may add warnings; replaced is
                // scratch room reused across generals.
                appendJsonString(out.bytes, exchangeText(general, field, number, out.warnings, replaced));
            }
        }
        out.bytes += "\n    }";
        // Flushing after each general lets a large list go out in pieces rather than as one
        // buffer.
        out.flushIfLarge();
    }
    // An empty list closes as "[]" on the same line.
    out.bytes += generals.empty() ? "]\n}\n" : "\n  ]\n}\n";
}

Result<std::int32_t> readJson(std::string_view bytes, GeneralSink& sink)
{
    GeneralsReader reader(sink);
    if (!Json::sax_parse(bytes, &reader) || reader.error) {
        // The parser stopped without the reader naming a reason, so a plain syntax error is given.
        if (!reader.error) return plainError(std::string(tr("JSON 格式错误")));
        Error error = *reader.error;
        // Only syntax errors carry an offset and the plain message; errors from fail() keep their
        // own wording.
        if (error.offset && error.message == tr("JSON 格式错误")) {
            const std::string where = lineAndColumn(bytes, reader.errorOffset);
            // With 10 bytes and an error at offset 9, 9 + 1 >= 10, so the message says the file
            // ended unexpectedly.
            error.message = reader.errorOffset + 1 >= bytes.size() ? trf("{1}：JSON 格式错误（文件在这里意外结束）", {where})
                                                                   : trf("{1}：JSON 格式错误", {where});
        }
        return error;
    }
    // A successful parse has closed the root, and closing the root requires the trailer value.
    return *reader.trailerValue;
}

}  // namespace sg8::cli
