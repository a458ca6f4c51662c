#include "cli/json_reader.h"

#include "cli/json_exchange.h"
#include "data/codepage.h"
#include "data/field_labels.h"
#include "data/file_io.h"
#include "data/utf8_sequence.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sg8::cli {
namespace {

/// Reads the JSON an export writes as it comes in, piece by piece: an object of
/// trailerValue (an int) and generals (an array of objects of the 40 fields, ints
/// and strings, keys in any order, by key or label). It takes exactly the JSON
/// readJson takes and stops at anything else, without a word: readJson then says
/// what it is. The text is read one step at a time (a key and its value at the
/// top, a whole general in the array); a step that runs into the end of what has
/// come so far is taken again from its start when more has come.
class QuickJsonReader {
public:
    explicit QuickJsonReader(GeneralSink& sink) : sink_(sink) {}

    /// False when the reader stops: the text isn't one it takes.
    bool feed(std::string_view piece)
    {
        buffer_.erase(0, at_);
        at_ = 0;
        buffer_.append(piece);
        return readSteps();
    }
    /// True when the text that came is one whole file the reader takes.
    bool finish()
    {
        last_ = true;
        return readSteps() && place_ == Place::End && at_ == buffer_.size();
    }
    std::int32_t trailerValue() const { return trailerValue_; }

private:
    enum class Place { Start, FirstMember, Member, AfterMember, General, End };

    bool readSteps()
    {
        for (;;) {
            const std::size_t start = at_;
            if (step()) {
                if (place_ == Place::End && at_ == buffer_.size()) return true;
                continue;
            }
            if (!short_ || last_) return false;
            // Cut short by the piece's end: taken again when the next piece is there.
            short_ = false;
            at_ = start;
            return true;
        }
    }

    bool step()
    {
        switch (place_) {
        case Place::Start:
            // A UTF-8 byte-order mark may open the file.
            if (!have(1)) return false;
            if (static_cast<unsigned char>(buffer_[at_]) == 0xEF) {
                if (!have(3) || std::string_view(buffer_).substr(at_, 3) != "\xEF\xBB\xBF") return false;
                at_ += 3;
            }
            if (!skipBlanks() || !expect('{')) return false;
            place_ = Place::FirstMember;
            return true;
        case Place::FirstMember:
        case Place::Member: return member();
        case Place::AfterMember:
            if (!skipBlanks() || !have(1)) return false;
            if (buffer_[at_] == ',') {
                ++at_;
                place_ = Place::Member;
                return true;
            }
            if (!expect('}') || !trailerSeen_ || !generalsSeen_) return false;
            place_ = Place::End;
            return true;
        case Place::General: return general();
        case Place::End:
            // Only blanks may follow the top object.
            skipBlanks();
            return at_ == buffer_.size();
        }
        return false;
    }

    /// A key of the top object and its value: the trailing value, or the opening of the generals.
    bool member()
    {
        std::string_view key;
        if (!skipBlanks() || !string(key)) return false;
        const bool trailer = key == "trailerValue";
        if (!(trailer ? !trailerSeen_ : key == "generals" && !generalsSeen_)) return false;
        if (!skipBlanks() || !expect(':') || !skipBlanks()) return false;
        if (trailer) {
            std::int32_t value = 0;
            if (!integer(value)) return false;
            trailerValue_ = value;
            trailerSeen_ = true;
            place_ = Place::AfterMember;
            return true;
        }
        if (!expect('[') || !skipBlanks() || !have(1)) return false;
        generalsSeen_ = true;
        if (buffer_[at_] == ']') {
            ++at_;
            place_ = Place::AfterMember;
        } else {
            place_ = Place::General;
        }
        return true;
    }

    /// One general of the array, with the comma or bracket after it.
    bool general()
    {
        if (!skipBlanks() || !expect('{')) return false;
        std::array<bool, kFieldCount> seen{};
        int nextField = 0;
        for (int count = 0; count < kFieldCount; ++count) {
            std::string_view key;
            if (!skipBlanks() || (count > 0 && (!expect(',') || !skipBlanks())) || !string(key)) return false;
            // Fields come in field order when the file is an export: the next one is tried first.
            const FieldInfo* field = nextField < kFieldCount && kFields[static_cast<std::size_t>(nextField)].name == key
                                         ? &kFields[static_cast<std::size_t>(nextField)]
                                         : findFieldByKeyOrLabel(key);
            if (!field || seen[static_cast<std::size_t>(field->index)]) return false;
            seen[static_cast<std::size_t>(field->index)] = true;
            nextField = field->index + 1;
            if (!skipBlanks() || !expect(':') || !skipBlanks()) return false;
            if (field->kind == FieldKind::Int) {
                if (!integer(general_.intField(field->index))) return false;
            } else {
                std::string_view text;
                if (!string(text)) return false;
                general_.textField(field->index).assignUtf8(text);
            }
        }
        if (!skipBlanks() || !expect('}') || !skipBlanks() || !have(1)) return false;
        const char after = buffer_[at_++];
        if (after != ',' && after != ']') return false;
        place_ = after == ',' ? Place::General : Place::AfterMember;
        sink_.take(general_);
        return true;
    }

    /// True when `count` more bytes have come; else the step is cut short.
    bool have(std::size_t count)
    {
        if (buffer_.size() - at_ >= count) return true;
        short_ = true;
        return false;
    }
    bool expect(char c)
    {
        if (!have(1) || buffer_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool skipBlanks()
    {
        while (at_ < buffer_.size()) {
            const char c = buffer_[at_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++at_;
        }
        return true;
    }

    /// An integer (no fraction, no exponent, no leading zero) that fits in 32 bits.
    bool integer(std::int32_t& value)
    {
        const bool negative = have(1) && buffer_[at_] == '-';
        if (negative) ++at_;
        if (!have(1) || buffer_[at_] < '0' || buffer_[at_] > '9') return false;
        std::int64_t magnitude = 0;
        int digits = 0;
        for (; at_ < buffer_.size() && buffer_[at_] >= '0' && buffer_[at_] <= '9'; ++at_) {
            if (++digits > 10 || (digits == 2 && magnitude == 0)) return false;
            magnitude = magnitude * 10 + (buffer_[at_] - '0');
        }
        // The number ends only where something else has come.
        if (!have(1)) return false;
        const std::int64_t signed_ = negative ? -magnitude : magnitude;
        if (signed_ < std::numeric_limits<std::int32_t>::min() || signed_ > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        value = static_cast<std::int32_t>(signed_);
        return true;
    }

    /// Four hex digits of a \u escape.
    bool hexUnit(char32_t& unit)
    {
        if (!have(4)) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = buffer_[at_++];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            unit = unit * 16 + static_cast<char32_t>(digit);
        }
        return true;
    }

    /// A string of well-formed UTF-8 with JSON's escapes; `text` views the buffer
    /// or, where there were escapes, the reader's scratch room.
    bool string(std::string_view& text)
    {
        if (!expect('"')) return false;
        const std::size_t start = at_;
        bool escaped = false;
        for (;;) {
            if (!have(1)) return false;
            const auto c = static_cast<unsigned char>(buffer_[at_]);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                if (!have(length) || utf8SequenceLength(buffer_, at_) != length) return false;
                if (escaped) scratch_.append(buffer_, at_, length);
                at_ += length;
                continue;
            }
            if (c != '\\') {
                if (escaped) scratch_ += static_cast<char>(c);
                ++at_;
                continue;
            }
            if (!escaped) scratch_.assign(buffer_, start, at_ - start);
            escaped = true;
            if (!have(2)) return false;
            const char kind = buffer_[at_ + 1];
            at_ += 2;
            switch (kind) {
            case '"': scratch_ += '"'; break;
            case '\\': scratch_ += '\\'; break;
            case '/': scratch_ += '/'; break;
            case 'b': scratch_ += '\b'; break;
            case 'f': scratch_ += '\f'; break;
            case 'n': scratch_ += '\n'; break;
            case 'r': scratch_ += '\r'; break;
            case 't': scratch_ += '\t'; break;
            case 'u': {
                char32_t unit = 0;
                if (!hexUnit(unit)) return false;
                if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // A high surrogate must be followed by the escape of a low one.
                    char32_t low = 0;
                    if (!expect('\\') || !expect('u') || !hexUnit(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(scratch_, unit);
                break;
            }
            default: return false;
            }
        }
        text = escaped ? std::string_view(scratch_) : std::string_view(buffer_).substr(start, at_ - start);
        ++at_;
        return true;
    }

    GeneralSink& sink_;
    std::string buffer_;  // what has come and not yet been read, from at_ on
    std::size_t at_ = 0;
    bool last_ = false;   // nothing more will come
    bool short_ = false;  // the step ran into the end of what has come
    Place place_ = Place::Start;
    bool trailerSeen_ = false;
    bool generalsSeen_ = false;
    std::int32_t trailerValue_ = 0;
    CustomGeneral general_;
    std::string scratch_;
};

/// Takes generals and forgets them: readJson only has to say what is wrong.
class NoSink final : public GeneralSink {
public:
    void take(CustomGeneral&) override {}
    void restart() override {}
};

}  // namespace

JsonRead readJsonInPieces(const ExchangeInput& input, GeneralSink& sink)
{
    JsonRead outcome;
    QuickJsonReader quick(sink);
    bool taken = true;
    outcome.input = input.readInPieces([&](std::string_view piece) { return taken = quick.feed(piece); });
    if (!outcome.input) return outcome;
    if (taken && quick.finish()) {
        outcome.contents = quick.trailerValue();
        return outcome;
    }

    // The file is read again, whole, by the reader that says what is wrong.
    std::optional<ByteString> whole;
    if (!input.bytes) {
        Result<ByteString> read = readFile(input.path);
        if (!read) {
            outcome.input = read.error();
            return outcome;
        }
        whole = std::move(read.value());
    }
    const std::string_view bytes = input.bytes ? *input.bytes : whole->view();
    NoSink none;
    outcome.contents = readJson(bytes, none);
    if (outcome.contents) {
        // Taken by readJson though not by the quick reader: read by readJson from the start.
        sink.restart();
        outcome.contents = readJson(bytes, sink);
    }
    return outcome;
}

}  // namespace sg8::cli
