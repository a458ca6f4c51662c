#pragma once

// The quick reader of the loader; not for use outside data/.

#include "data/fields.h"
#include "data/general.h"
#include "data/save_format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sg8 {

// The common case without a single error built: every value well formed and the
// newer layout. Reads one general at `offset` and steps over it, or answers false
// and leaves the offset where it was; readGeneral then reads the general again
// and says what is wrong (or takes the older layout).
class QuickReader {
public:
    QuickReader(std::string_view bytes, std::size_t offset)
        : at_(bytes.data() + offset), end_(bytes.data() + bytes.size()), begin_(bytes.data())
    {
    }

    std::size_t offset() const { return static_cast<std::size_t>(at_ - begin_); }

    /// True when the last read failed only because the bytes ended before the value did.
    bool ranShort() const { return short_; }

    bool read(std::int32_t& value)
    {
        if (end_ - at_ < static_cast<std::ptrdiff_t>(kValueOverhead)) return endedEarly();
        if (at_[0] != static_cast<char>(ValueKind::IntValue) || at_[5] != static_cast<char>(kValueEnd)) {
            return false;
        }
        value = readInt32LE(std::string_view(at_, kValueOverhead), 1);
        at_ += kValueOverhead;
        return true;
    }

    bool read(GeneralText& text)
    {
        const std::ptrdiff_t room = end_ - at_;
        if (room < static_cast<std::ptrdiff_t>(kValueOverhead)) return endedEarly();
        if (at_[0] != static_cast<char>(ValueKind::TextValue)) return false;
        const std::int32_t length = readInt32LE(std::string_view(at_, kValueOverhead), 1);
        if (length < 0) return false;
        if (length > room - static_cast<std::ptrdiff_t>(kValueOverhead)) return endedEarly();
        if (at_[5 + length] != static_cast<char>(kValueEnd)) return false;
        text.assignUtf8(std::string_view(at_ + 5, static_cast<std::size_t>(length)));
        at_ += kValueOverhead + static_cast<std::size_t>(length);
        return true;
    }

    /// Steps over a text value that holds exactly these bytes.
    bool holdsText(std::string_view utf8)
    {
        const std::ptrdiff_t room = end_ - at_;
        const auto length = static_cast<std::ptrdiff_t>(utf8.size());
        if (room < static_cast<std::ptrdiff_t>(kValueOverhead) + length ||
            at_[0] != static_cast<char>(ValueKind::TextValue) ||
            readInt32LE(std::string_view(at_, kValueOverhead), 1) != length || at_[5 + length] != static_cast<char>(kValueEnd) ||
            std::string_view(at_ + 5, utf8.size()) != utf8) {
            return false;
        }
        at_ += kValueOverhead + utf8.size();
        return true;
    }

    bool readGeneral(CustomGeneral& general, std::int32_t& secondId)
    {
        const char* const start = at_;
        bool ok = read(general.id) && read(secondId);
#define SG8_READ_FIELD(index, name, kind) \
    if (index > 0) ok = ok && read(general.name);
        SG8_GENERAL_FIELDS(SG8_READ_FIELD)
#undef SG8_READ_FIELD
        if (!ok) at_ = start;
        return ok;
    }

private:
    bool endedEarly()
    {
        short_ = true;
        return false;
    }

    const char* at_;
    const char* end_;
    const char* begin_;
    bool short_ = false;
};

}  // namespace sg8
