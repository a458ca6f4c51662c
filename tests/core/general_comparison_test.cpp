/*
 * Tests how two lists of generals are compared, how one earlier general is brought back, and how
 * field labels, field values and grouped numbers are shown as text. compareGenerals pairs each
 * earlier general with a later one and, for every pair that differs or has moved, records a bit
 * set of the field indexes that differ. Places left without a partner go to onlyBefore and
 * onlyAfter. bringBackGeneral reads such a comparison to say where one earlier general would go in
 * the later list. fieldLabel and findFieldByLabel map between field indexes and display labels,
 * and fieldValueText gives the text a field shows.
 */
#include "data/field_labels.h"
#include "data/field_value_text.h"
#include "data/general_comparison.h"
#include "data/general_count.h"
#include "data/fields.h"
#include "tests/core/fixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stop_token>
#include <vector>

namespace sg8 {
namespace {

// Builds one general per id, all with the same strength. Two lists built with different strengths
// therefore make every pair differ, so every pair shows up in changed.
GeneralList withIds(const std::vector<std::int32_t>& ids, std::int32_t strength)
{
    GeneralList generals;
    for (std::int32_t id : ids) {
        generals.emplace_back();
        generals.back().id = id;
        generals.back().baseStrength = strength;
    }
    return generals;
}

// Generals pair by id (the k-th of an id with the k-th of the same id), then the
// rest by place; every general here differs from its partner in one field, so
// every pair is listed.
TEST(GeneralComparison, PairsByIdThenByPlace)
{
    // The two ends of the int32 range check that extreme ids pair like any other id.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    using Places = std::vector<std::size_t>;
    // Each case gives the ids before and after, the expected (before, after) pairs ordered by
    // before index, and the unpaired places on each side. Trace of "an id changed and moved": ids
    // 1 and 3 pair as 0↔1 and 2↔2, which leaves before place 1 and after place 0. Those places
    // differ, so neither gets a partner.
    const struct {
        const char* name;
        std::vector<std::int32_t> before, after;
        Pairs pairs;
        Places onlyBefore, onlyAfter;
    } cases[] = {
        {"same ids in the same order", {1, 2, 3}, {1, 2, 3}, {{0, 0}, {1, 1}, {2, 2}}, {}, {}},
        {"one removed in the middle", {1, 2, 3}, {1, 3}, {{0, 0}, {2, 1}}, {1}, {}},
        {"one added in front", {1, 2}, {9, 1, 2}, {{0, 1}, {1, 2}}, {}, {0}},
        {"two swapped", {1, 2}, {2, 1}, {{0, 1}, {1, 0}}, {}, {}},
        {"an id changed: paired by place", {1, 2, 3}, {1, 5, 3}, {{0, 0}, {1, 1}, {2, 2}}, {}, {}},
        {"an id changed and the last removed", {1, 2, 3}, {1, 4}, {{0, 0}, {1, 1}}, {2}, {}},
        {"an id changed and moved: no partner", {1, 2, 3}, {4, 1, 3}, {{0, 1}, {2, 2}}, {1}, {0}},
        {"one id many times, the last removed", {0, 0, 0}, {0, 0}, {{0, 0}, {1, 1}}, {2}, {}},
        {"ids repeated and reordered", {7, 0, 7}, {7, 7, 0}, {{0, 0}, {1, 2}, {2, 1}}, {}, {}},
        {"the ends of the int range", {kMin, kMax}, {kMax, kMin}, {{0, 1}, {1, 0}}, {}, {}},
        {"nothing before", {}, {1}, {}, {}, {0}},
        {"nothing after", {1}, {}, {}, {0}, {}},
        {"nothing at all", {}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Strength 1 before and 2 after makes every pair differ in that field, so no pair is
        // dropped as unchanged.
        const std::optional<GeneralsComparison> comparison = compareGenerals(withIds(c.before, 1), withIds(c.after, 2));
        ASSERT_TRUE(comparison);
        Pairs pairs;
        // Only the place pairs are checked here; the differing-field bits are checked in the next
        // test.
        for (const GeneralPair& pair : comparison->changed) pairs.emplace_back(pair.before, pair.after);
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(comparison->onlyBefore, c.onlyBefore);
        EXPECT_EQ(comparison->onlyAfter, c.onlyAfter);
        // With every pair differing, same() can hold only when both lists are empty.
        EXPECT_EQ(comparison->same(), c.before.empty() && c.after.empty());
    }
}

TEST(GeneralComparison, ListsEachDifferingFieldAndMovedGeneralsOnly)
{
    // Four mutually distinct generals; after starts as a copy, so only the edits below make a
    // difference.
    GeneralList before = {testing::distinctGeneral(1), testing::distinctGeneral(2), testing::distinctGeneral(3),
                          testing::distinctGeneral(4)};
    GeneralList after = before;
    after[0].baseStrength = 95;
    after[0].biography = GeneralText::fromUtf8(std::string("t1_4\xFF", 5));  // the bytes count, not the shown text
    after[0].opaque39 = 0;                                                    // fields no window shows too
    // The swap yields pairs (2,3) and (3,2) with no field bits. They are listed only because their
    // places differ, while the untouched general at place 1 is left out.
    std::swap(after[2], after[3]);                                            // moved, not changed

    const std::optional<GeneralsComparison> comparison = compareGenerals(before, after);
    ASSERT_TRUE(comparison);
    // Bit i stands for field index i: here fields 4, 20 and 39 differ in the first pair, and the
    // swapped pairs carry no bits.
    const std::vector<GeneralPair> expected = {
        {0, 0, (std::uint64_t{1} << 4) | (std::uint64_t{1} << 20) | (std::uint64_t{1} << 39)},
        {2, 3, 0},
        {3, 2, 0},
    };
    EXPECT_EQ(comparison->changed, expected);
    // fieldDiffers tests a single index bit: 20 is set, and the neighbouring 21 is not.
    EXPECT_TRUE(comparison->changed[0].fieldDiffers(20));
    EXPECT_FALSE(comparison->changed[0].fieldDiffers(21));
    EXPECT_TRUE(comparison->changed[1].moved());
    // Comparing a list with itself must report nothing changed.
    EXPECT_TRUE(compareGenerals(before, before)->same());
}

TEST(GeneralComparison, AStopRequestedGivesNothing)
{
    // A stop requested before the call makes compareGenerals return nothing rather than a partial
    // comparison.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(compareGenerals(withIds({1, 2}, 1), withIds({1, 2}, 2), stop.get_token()));
    // A fresh stop_source that was never asked to stop lets the same comparison finish.
    EXPECT_TRUE(compareGenerals(withIds({1, 2}, 1), withIds({1, 2}, 2), std::stop_source().get_token()));
}

// A general of a version goes back in place of its partner, every field of it.
TEST(GeneralComparison, BringingAGeneralBackGivesItsPartnersPlaceAndTheVersionsRecord)
{
    // version is the earlier list; open is the later one, which lacks version's second general.
    const GeneralList version = {testing::distinctGeneral(1), testing::distinctGeneral(2),
                                 testing::distinctGeneral(3), testing::distinctGeneral(4)};
    GeneralList open = {version[0], version[2], version[3]};  // the second removed since
    open[1].surname = GeneralText::fromUtf8(std::string("改"));
    open[1].opaque22 = -7;
    open[2].id = 99;  // paired with nothing: its place is taken by general 3 of the version
    // value() is safe here because no stop token is passed, so the comparison is expected to
    // complete.
    const GeneralsComparison comparison = compareGenerals(version, open).value();

    // Asks for version's general at place 2 (id 3), which is paired with open place 1 and differs
    // there in two fields.
    const std::optional<BroughtBack> back = bringBackGeneral(comparison, version, open, 2);
    ASSERT_TRUE(back);
    // The general returns to its partner's place, 1, as the whole earlier record, which undoes
    // both edits.
    EXPECT_EQ(back->place, 1u);
    EXPECT_EQ(back->general, version[2]);

    // Each refusal carries its reason in the streamed message; 9 lies past the end of version.
    EXPECT_FALSE(bringBackGeneral(comparison, version, open, 0)) << "the same in both";
    EXPECT_FALSE(bringBackGeneral(comparison, version, open, 1)) << "removed from the open list";
    EXPECT_FALSE(bringBackGeneral(comparison, version, open, 3)) << "its place holds another id";
    EXPECT_FALSE(bringBackGeneral(comparison, version, open, 9)) << "no such general";

    // Writes the returned record into its place and compares again.
    open[back->place] = back->general;
    const GeneralsComparison afterwards = compareGenerals(version, open).value();
    // The pair (2,1) stays in changed because its places differ, but it must now carry no field
    // bits.
    for (const GeneralPair& pair : afterwards.changed) {
        if (pair.before == 2) {
            EXPECT_EQ(pair.differingFields, 0u) << "only its place differs now";
        }
    }
}

// Every field in kFields needs a nonempty label that no other field shares, and findFieldByLabel
// must lead from that label back to the same index.
TEST(FieldLabels, EveryFieldHasItsOwnLabel)
{
    std::set<std::string_view> labels;
    for (const FieldInfo& field : kFields) {
        SCOPED_TRACE(field.name);
        const std::string_view label = fieldLabel(field.index);
        EXPECT_FALSE(label.empty());
        // insert returns false in second when the label is already in the set, which would mean a
        // duplicate.
        EXPECT_TRUE(labels.insert(label).second) << label;
        ASSERT_NE(findFieldByLabel(label), nullptr);
        EXPECT_EQ(findFieldByLabel(label)->index, field.index);
    }
    // Spot checks of the labels; index 40 lies past the last field and gets an empty label.
    EXPECT_EQ(fieldLabel(0), "ID");
    EXPECT_EQ(fieldLabel(20), "武力");
    EXPECT_EQ(fieldLabel(36), "辅臣特性");
    EXPECT_EQ(fieldLabel(22), "隐藏字段22");
    EXPECT_EQ(fieldLabel(40), "");
    // Lookup goes by display label only, so a field's code name finds nothing.
    EXPECT_EQ(findFieldByLabel("baseStrength"), nullptr);
}

TEST(FieldValueText, IntsInDecimalTextsQuotedOnOneLine)
{
    CustomGeneral general;
    // INT_MIN is written this way because the literal 2147483648 does not fit in an int.
    general.relation = -2147483647 - 1;
    // The explicit length of 10 keeps every byte: three for the Chinese character and seven
    // one-byte characters.
    general.voice = GeneralText::fromUtf8(std::string("说\"\\\r\n\t\x01\x7F", 10));
    general.biography = GeneralText::fromUtf8(std::string("\xB0\xA1\xED\xA0\x80\xF0\x9F\x98\x80", 9));
    // Ints print in plain decimal, the most negative value included.
    EXPECT_EQ(fieldValueText(general, 15), "-2147483648");
    // Texts come back in double quotes, on one line: quote, backslash, CR, LF and tab escape as in
    // C, and other control bytes such as 0x01 and 0x7F become \xNN.
    EXPECT_EQ(fieldValueText(general, 14), "\"说\\\"\\\\\\r\\n\\t\\x01\\x7F\"");
    // Bytes that are no UTF-8 (GBK, an encoded surrogate) as \xNN; a whole emoji kept.
    EXPECT_EQ(fieldValueText(general, 4), "\"\\xB0\\xA1\\xED\\xA0\\x80😀\"");
    // A default general's empty text still shows its quotes.
    EXPECT_EQ(fieldValueText(general, 1), "\"\"");
}

// A field the editor shows in a drop-down list reads as the list shows the value:
// its item, or a value no item stands for as the list's extra item.
TEST(FieldValueText, ListFieldsAsTheEditorShowsThem)
{
    const struct {
        const char* field;
        std::int32_t value;
        const char* text;
    } cases[] = {
        {"weaponType", 2, "远攻法器"},
        {"weaponType", 4, "远射长弓"},
        {"weaponType", 1, "远攻法器（1）"},  // a code the editor doesn't offer, named as the list names it
        {"weaponType", 9, "其他（9）"},
        {"gender", 1, "男"},
        {"gender", 0, "其他（0）"},
        {"dialogueStyle", 9, "万能"},
        {"management", 0, "缺"},
        {"craft", -1, "其他（-1）"},
        {"advisorTrait", 3, "谋略"},
        {"advisorTrait", 2147483647, "其他（2147483647）"},
        {"baseStrength", 2, "2"},  // no list: the number
        {"portraitId", -5, "-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        CustomGeneral general;
        // findField must know each code name. Its index is used both to store the int and to ask
        // for the text.
        const int index = findField(c.field)->index;
        general.intField(index) = c.value;
        EXPECT_EQ(fieldValueText(general, index), c.text);
    }
}

TEST(GroupedNumber, DigitsGroupedByThree)
{
    const struct {
        std::uint64_t number;
        const char* text;
    } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {3894, "3,894"}, {100000, "100,000"},
        {1234567, "1,234,567"}, {18446744073709551615u, "18,446,744,073,709,551,615"},
    };
    // Commas go every three digits counted from the right. The largest uint64 checks that no digit
    // is lost at the top.
    for (const auto& c : cases) EXPECT_EQ(groupedNumber(c.number), c.text);
}

}  // namespace
}  // namespace sg8
