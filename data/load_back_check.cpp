/*
 * Checks, piece by piece, that encoded save bytes read back as the expected header, generals and
 * trailing value. see() keeps its place across calls: it reads the header once, then the generals
 * from next_ on, then the trailer. A mismatch leaves ok_ false, and every later call then returns
 * false. loadsBackAs runs the same check on one whole buffer.
 */
#include "data/load_back_check.h"

#include "data/quick_reader.h"

namespace sg8 {

bool LoadBackCheck::see(std::string_view piece)
{
    // Walks the values and compares each with what it must hold, without building
    // a second copy of the generals.
    QuickReader reader(piece, 0);
    auto holds = [&](std::int32_t expected) {
        std::int32_t value = 0;
        return reader.read(value) && value == expected;
    };
    auto holdsText = [&](const GeneralText& expected) { return reader.holdsText(expected.utf8View()); };
    struct Field {
        decltype(holds)& ints;
        decltype(holdsText)& texts;
        bool operator()(std::int32_t value) const { return ints(value); }
        bool operator()(const GeneralText& text) const { return texts(text); }
    } matches{holds, holdsText};
    auto holdsGeneral = [&](const CustomGeneral& general) {
        if (!holds(general.id)) return false;
#define SG8_MATCH_FIELD(index, name, kind) \
    if (!matches(general.name)) return false;
        SG8_GENERAL_FIELDS(SG8_MATCH_FIELD)
#undef SG8_MATCH_FIELD
        return true;
    };

    // Once the trailer has been matched, only an empty piece keeps the check passing.
    if (!ok_ || done_) return ok_ = piece.empty() && ok_;
    if (!headerSeen_) {
        ok_ = holds(1) && holds(static_cast<std::int32_t>(generals_.size()));
        headerSeen_ = true;
    }
    // The reader sees only this piece, so a general split across two pieces fails to match here.
    while (ok_ && next_ < generals_.size() && reader.offset() < piece.size()) {
        ok_ = holdsGeneral(generals_[next_]);
        ++next_;
    }
    if (ok_ && next_ == generals_.size() && reader.offset() < piece.size()) {
        ok_ = holds(trailerValue_);
        done_ = true;
    }
    // Leftover bytes that no value consumed, such as a partial value or bytes after the trailer,
    // fail the piece.
    ok_ = ok_ && reader.offset() == piece.size();
    return ok_;
}

bool loadsBackAs(const ByteString& bytes, const GeneralList& generals, std::int32_t trailerValue)
{
    LoadBackCheck check(generals, trailerValue);
    // see() alone can pass on bytes that stop before the trailer; complete() requires that the
    // trailer was reached.
    return check.see(bytes.view()) && check.complete();
}

}  // namespace sg8
