/*
 * Turns a general into the texts of the general list. Gender and weapon show the list's name where
 * it has one, the other cells show numbers, and the count label is built here too.
 */
#include "data/general_row.h"

#include "data/general_count.h"
#include "data/list_values.h"

namespace sg8 {
namespace {

// The list's name of the value, or the number where it has none.
Text nameOrNumber(std::string_view field, std::int32_t value)
{
    const std::optional<std::string_view> name = mainListName(field, value);
    // A value the list has no name for is shown as its number.
    return name ? utf8ToText(*name) : intToText(value);
}

}  // namespace

Text weaponText(std::int32_t weaponType) { return nameOrNumber("weaponType", weaponType); }

Text genderText(std::int32_t gender) { return nameOrNumber("gender", gender); }

std::array<std::string, 10> generalRowCells(const CustomGeneral& general)
{
    auto number = [](std::int32_t value) { return intToText(value).bytes(); };
    auto utf8 = [](const Text& text) { return textToUtf8(text).bytes(); };
    // The name cell joins the surname and given name bytes with nothing between. Texts use their
    // stored UTF-8 so characters outside code page 936 survive, while gender and weapon names go
    // through Text and back.
    return {
        number(general.id),
        general.surname.utf8().bytes() + general.givenName.utf8().bytes(),
        general.courtesyName.utf8().bytes(),
        utf8(genderText(general.gender)),
        number(general.lifespan),
        number(general.baseStamina),
        number(general.baseStrength),
        number(general.baseIntelligence),
        number(general.righteousness),
        utf8(weaponText(general.weaponType)),
    };
}

Text countLabelText(std::int32_t count)
{
    // A negative count is written plain, since groupedNumber takes an unsigned number; 100000
    // gives "100,000".
    return utf8ToText(trf(" 总武将数：{1}个", {count < 0 ? std::to_string(count) : groupedNumber(static_cast<std::uint64_t>(count))}));
}

}  // namespace sg8
