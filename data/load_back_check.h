#pragma once

#include "data/general.h"
#include "data/text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sg8 {

/// True when `bytes` load back, value by value, as exactly these generals and
/// trailing value: the check a save makes before it writes anything.
bool loadsBackAs(const ByteString& bytes, const GeneralList& generals, std::int32_t trailerValue);

/// The same check on a file that comes in pieces, each a whole number of values
/// and generals (as encodeSaveFileInPieces cuts them): a text must hold its exact
/// bytes, every int its value.
class LoadBackCheck {
public:
    LoadBackCheck(const GeneralList& generals, std::int32_t trailerValue)
        : generals_(generals), trailerValue_(trailerValue)
    {
    }
    /// False once a piece holds anything else; every later piece is refused too.
    bool see(std::string_view piece);
    /// True when the pieces seen so far make up the whole file.
    bool complete() const { return ok_ && done_; }

private:
    const GeneralList& generals_;
    std::int32_t trailerValue_;
    std::size_t next_ = 0;  // the general the next piece goes on with
    bool headerSeen_ = false;
    bool done_ = false;
    bool ok_ = true;
};

}  // namespace sg8
