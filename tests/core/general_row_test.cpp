#include "data/general_row.h"
#include "data/list_values.h"

#include <gtest/gtest.h>

namespace sg8 {
namespace {

// The two columns that name values show a value they have no name for as its
// number, so that the list shows what the file holds.
TEST(GeneralRow, NamedColumnsShowAValueWithoutANameAsItsNumber)
{
    const struct {
        std::int32_t gender;
        const char* genderCell;
        std::int32_t weaponType;
        const char* weaponCell;
    } cases[] = {
        {1, "男", 1, "远攻法器"},
        {2, "女", 2, "远攻法器"},
        {3, "3", 3, "远射长弓"},
        {7, "7", 6, "双手兵器"},
        {0, "0", 8, "长柄兵器"},
        {-1, "-1", 0, "0"},
        {2147483647, "2147483647", 9, "9"},
        {-2147483647 - 1, "-2147483648", 42, "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gender);
        CustomGeneral general;
        general.gender = c.gender;
        general.weaponType = c.weaponType;
        const std::array<std::string, 10> cells = generalRowCells(general);
        EXPECT_EQ(cells[3], c.genderCell);
        EXPECT_EQ(cells[9], c.weaponCell);
        EXPECT_EQ(textToUtf8(genderText(c.gender)).bytes(), c.genderCell);
        EXPECT_EQ(textToUtf8(weaponText(c.weaponType)).bytes(), c.weaponCell);
    }
}

// The item a drop-down list adds for a value it has no item for: the general
// list's name for the value where it has one, else 其他, each with the number.
TEST(GeneralRow, ExtraItemNamesTheValueAsTheListDoesWithItsNumber)
{
    const struct {
        const char* field;
        std::int32_t value;
        const char* text;
    } cases[] = {
        {"weaponType", 1, "远攻法器（1）"},  // codes the editor doesn't offer, named by the list
        {"weaponType", 3, "远射长弓（3）"},
        {"weaponType", 6, "双手兵器（6）"},
        {"weaponType", 42, "其他（42）"},
        {"weaponType", -1, "其他（-1）"},
        {"gender", 3, "其他（3）"},
        {"gender", 0, "其他（0）"},
        {"dialogueStyle", 99, "其他（99）"},
        {"management", -3, "其他（-3）"},
        {"craft", 9, "其他（9）"},
        {"advisorTrait", 77, "其他（77）"},
        {"advisorTrait", -2147483647 - 1, "其他（-2147483648）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        const FieldList* list = fieldList(c.field);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->shows(c.value)) << "an extra item is only for values no item stands for";
        EXPECT_EQ(extraItemText(c.field, c.value), c.text);
    }
}

}  // namespace
}  // namespace sg8
