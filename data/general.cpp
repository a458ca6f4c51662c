/*
 * Gives CustomGeneral access to its fields by index, one pair of accessors per kind: each asks
 * fieldAt for the field with that index and kind, then returns a reference to it.
 */
#include "data/general.h"

#include <cassert>

namespace sg8 {
namespace {

// Each entry of SG8_GENERAL_FIELDS becomes a case that returns that field only when its kind is
// Kind. An index of the other kind breaks out to the assert. Result keeps the record's constness.
template <FieldKind Kind, typename Record>
auto* fieldAt(Record& record, int index)
{
    using Stored = typename FieldStorage<Kind>::type;
    using Result = std::conditional_t<std::is_const_v<Record>, const Stored, Stored>;
    switch (index) {
#define SG8_FIELD_CASE(i, name, kind)                                                 \
    case i:                                                                            \
        if constexpr (FieldKind::kind == Kind) return static_cast<Result*>(&record.name); \
        break;
        SG8_GENERAL_FIELDS(SG8_FIELD_CASE)
#undef SG8_FIELD_CASE
    default:
        break;
    }
    assert(!"field index out of range or of the other kind");
    return static_cast<Result*>(nullptr);
}

}  // namespace

std::int32_t& CustomGeneral::intField(int index) { return *fieldAt<FieldKind::Int>(*this, index); }
std::int32_t CustomGeneral::intField(int index) const { return *fieldAt<FieldKind::Int>(*this, index); }
GeneralText& CustomGeneral::textField(int index) { return *fieldAt<FieldKind::Text>(*this, index); }
const GeneralText& CustomGeneral::textField(int index) const { return *fieldAt<FieldKind::Text>(*this, index); }

}  // namespace sg8
