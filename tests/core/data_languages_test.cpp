// The core's own texts in the other languages: messages put together from
// several patterns, the general list's cells and count, field names a user
// types, and the out-of-memory report.

#include "data/catalog.h"
#include "data/fatal.h"
#include "data/field_labels.h"
#include "data/field_value_text.h"
#include "data/general_row.h"
#include "data/list_values.h"
#include "data/load.h"

#include "file_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sg8 {
namespace {

// The three languages the tests run through; the field lookup test nests this list in itself, so
// every pair of a label's language and the spoken language is tried.
constexpr Language kLanguages[] = {Language::SimplifiedChinese, Language::TraditionalChinese, Language::English};

/// Speaks `language` for one test, then 简体中文 again.
class SpokenIn {
public:
    // setLanguage is a free call, so the language chosen here holds for every later lookup in the
    // process, not just for this object.
    explicit SpokenIn(Language language) { setLanguage(language); }
    // Resetting in the destructor means a test that leaves early through a failed ASSERT still
    // hands 简体中文 to whatever runs next.
    ~SpokenIn() { setLanguage(Language::SimplifiedChinese); }
};

// Turns a load into one string, "loaded" on success or else the error message, so a case can
// compare or search it directly; auto lets it take a path or bytes alike.
std::string loadError(const auto& source)
{
    const Result<LoadedFile> loaded = loadSaveFile(source);
    return loaded ? std::string("loaded") : loaded.error().message;
}

TEST(DataLanguages, MessagesAreWholeInEachLanguage)
{
    // The folder does not exist, so the load fails at opening the file, and the message names only
    // the last part, x.bytes.
    const std::filesystem::path missing("/nonexistent/x.bytes");
    // A text whose length runs past the end: the translation puts the places in another order.
    const ByteString overlong =
        testing::FileBuilder().intValue(1).intValue(1).intValue(7).intValue(7).textValueClaiming(1000, "x").general(2, 2).bytes();
    const struct {
        Language language;
        std::string missing;
        // Only the start of the message is given, because its byte offset is not pinned; the case
        // is searched for with find, not compared whole.
        std::string overlongSays;
    } cases[] = {
        {Language::SimplifiedChinese, "无法读取“x.bytes”：找不到该文件或它所在的文件夹（打开文件时出错）。未载入任何武将",
         "第 1 名武将：surname的长度 1000 超出了文件剩余的字节（字节偏移 "},
        {Language::TraditionalChinese, "無法讀取「x.bytes」：找不到該檔案或它所在的資料夾（開啟檔案時發生錯誤）。未載入任何武將",
         "第 1 名武將：surname的長度 1000 超出了檔案剩餘的位元組（位元組偏移 "},
        {Language::English,
         "Cannot read \"x.bytes\": the file or its folder was not found (while opening the file). No generals were loaded",
         "General no. 1: the length 1000 of surname is more than the bytes left in the file (at byte offset "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(languageTag(c.language)));
        // Declared inside the loop, so each case sets its own language and the language is reset
        // at the end of each pass.
        SpokenIn spoken(c.language);
        EXPECT_EQ(loadError(missing), c.missing);
        EXPECT_NE(loadError(overlong).find(c.overlongSays), std::string::npos) << loadError(overlong);
    }
}

TEST(DataLanguages, RowCellsAndTheCountFollowTheLanguage)
{
    // Gender 2 and weapon type 8 are the values the cases name: female and polearm in each
    // language.
    CustomGeneral general;
    general.id = 7;
    general.gender = 2;
    general.weaponType = 8;
    const struct {
        Language language;
        const char* gender;
        const char* weapon;
        const char* count;
        const char* bigCount;
        const char* otherItem;
        const char* otherWeapon;
    } cases[] = {
        {Language::SimplifiedChinese, "女", "长柄兵器", " 总武将数：12个", " 总武将数：100,000个", "其他（99）", "远攻法器（1）"},
        {Language::TraditionalChinese, "女", "長柄兵器", " 武將總數：12 個", " 武將總數：100,000 個", "其他（99）", "遠攻法器（1）"},
        {Language::English, "Female", "Polearm", " Generals: 12", " Generals: 100,000", "Other (99)", "Ranged magic (1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(languageTag(c.language)));
        SpokenIn spoken(c.language);
        // Cell 3 holds the gender and cell 9 the weapon type, as the expected texts show.
        const std::array<std::string, 10> cells = generalRowCells(general);
        EXPECT_EQ(cells[3], c.gender);
        EXPECT_EQ(cells[9], c.weapon);
        EXPECT_EQ(textToUtf8(countLabelText(12)).bytes(), c.count);
        // 100000 gets a thousands separator in every language, while the spacing around the count
        // differs between them.
        EXPECT_EQ(textToUtf8(countLabelText(100000)).bytes(), c.bigCount);
        // A value no item stands for is marked alike in every language, in the editor's list and in a comparison.
        EXPECT_EQ(extraItemText("gender", 99), c.otherItem);
        EXPECT_EQ(extraItemText("weaponType", 1), c.otherWeapon);
        // Weapon type 1 is a value that no item stands for, so fieldValueText must mark it just as
        // extraItemText does; it is then set back to 8 so the next language starts from the same
        // general.
        general.weaponType = 1;
        EXPECT_EQ(fieldValueText(general, findField("weaponType")->index), c.otherWeapon);
        general.weaponType = 8;
        EXPECT_EQ(fieldValueText(general, findField("weaponType")->index), c.weapon);
    }
}

TEST(DataLanguages, FieldsAreFoundByTheirNameInAnyLanguage)
{
    for (const Language spoken : kLanguages) {
        SCOPED_TRACE(std::string(languageTag(spoken)));
        SpokenIn speaking(spoken);
        for (const char* name : {"武力", "Strength", "strength", "STRENGTH", "baseStrength"}) {
            ASSERT_NE(findFieldByKeyOrLabel(name), nullptr) << name;
            EXPECT_EQ(findFieldByKeyOrLabel(name)->name, "baseStrength") << name;
        }
        EXPECT_EQ(findFieldByKeyOrLabel("體力")->name, "baseStamina");
        EXPECT_EQ(findFieldByKeyOrLabel("Given name")->name, "givenName");
        // A label is matched whole, never by prefix, so "Strengt" finds nothing.
        EXPECT_EQ(findFieldByKeyOrLabel("Strengt"), nullptr);
        // findFieldByLabel takes labels only, in either language whatever is spoken, while the key
        // "baseStrength" is refused.
        EXPECT_EQ(findFieldByLabel("Hidden field 22")->index, 22);
        EXPECT_EQ(findFieldByLabel("隱藏欄位22")->index, 22);
        EXPECT_EQ(findFieldByLabel("baseStrength"), nullptr);
        // Every field's name in every language leads back to that field alone.
        for (const Language named : kLanguages) {
            // The label is read in `named` and looked up in `spoken`, then the language switches
            // back for the next field; the inner loop ends in `named`, which SpokenIn resets at
            // the end of the outer pass.
            setLanguage(named);
            for (const FieldInfo& field : kFields) {
                const std::string label(fieldLabel(field.index));
                setLanguage(spoken);
                ASSERT_NE(findFieldByLabel(label), nullptr) << label;
                EXPECT_EQ(findFieldByLabel(label)->index, field.index) << label;
                // The lookup by key or label is checked only for fields that the FieldInfo
                // overload of fieldLabel gives a label for.
                if (fieldLabel(field) != nullptr) {
                    ASSERT_NE(findFieldByKeyOrLabel(label), nullptr) << label;
                    EXPECT_EQ(findFieldByKeyOrLabel(label)->index, field.index) << label;
                }
                setLanguage(named);
            }
        }
    }
}

TEST(DataLanguages, FieldNamesAreShownInTheLanguage)
{
    SpokenIn spoken(Language::English);
    EXPECT_EQ(fieldLabel(20), "Strength");
    EXPECT_EQ(fieldLabel(22), "Hidden field 22");
    EXPECT_EQ(fieldLabel(0), "ID");
    EXPECT_EQ(fieldDisplayName(*findField("courtesyName")), "Courtesy name");
    // The direct switch needs no restore of its own: the SpokenIn above resets the language when
    // the test ends.
    setLanguage(Language::TraditionalChinese);
    EXPECT_EQ(fieldLabel(20), "武力");
    EXPECT_EQ(fieldLabel(22), "隱藏欄位22");
    EXPECT_EQ(fieldDisplayName(*findField("courtesyName")), "字號");
}

TEST(DataLanguages, TheOutOfMemoryReportIsTheCatalogsText)
{
    // The report is written out in the program, away from the catalog: it must
    // still say what the catalog says.
    for (const Language language : kLanguages) {
        SCOPED_TRACE(std::string(languageTag(language)));
        SpokenIn spoken(language);
        // The number goes in as 4096 on one side and as the text "4096" on the other, so the
        // report must format it the same way the catalog's place is filled.
        EXPECT_EQ(outOfMemoryMessage(4096), utf8ToText(trf("分配 {1} 字节内存失败!", {"4096"})));
        EXPECT_EQ(fatalErrorPrefix(), tr("错误: "));
    }
}

}  // namespace
}  // namespace sg8
