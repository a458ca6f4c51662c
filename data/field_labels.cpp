/*
 * Names the save file's fields in the three languages and looks fields up by key or by label.
 * namesIn builds, on its first call, a table of every field's name in every language. A field's
 * name is its translated label if it has one, "ID" for field 0, and otherwise a translated "hidden
 * field" pattern with the field's index filled in. fieldLabel(const FieldInfo&) maps field indices
 * to their labels through its own table. fieldTitle's format depends on the naming set with
 * setFieldNaming.
 */
#include "data/field_labels.h"

#include "data/ascii_case.h"

#include <string>

namespace sg8 {
namespace {

constexpr std::size_t kLanguageCount = 3;
constexpr std::array<Language, kLanguageCount> kLanguages{Language::SimplifiedChinese, Language::TraditionalChinese,
                                                          Language::English};
// Each language's name of every field, by field index.
using NameTables = std::array<std::array<std::string, kFieldCount>, kLanguageCount>;

// The name of a field the editor neither shows nor edits; {1} is its index.
constexpr const char* kHiddenField = N_("隐藏字段{1}");

// fieldLabel(int)'s name of every field in `language`, by field index.
const std::array<std::string, kFieldCount>& namesIn(Language language)
{
    // All three languages are built together, once, on the first call from any of the lookups.
    static const NameTables names = [] {
        NameTables tables;  // not "tables{}": Clang 14 crashes on that here
        for (std::size_t l = 0; l < kLanguages.size(); ++l) {
            bool found = false;
            const std::string_view hidden = translationIn(kLanguages[l], kHiddenField, found);
            // The placeholder is found once for each language's pattern.
            const std::size_t place = hidden.find("{1}");
            for (const FieldInfo& field : kFields) {
                std::string& name = tables[l][static_cast<std::size_t>(field.index)];
                if (const FieldLabel* label = fieldLabel(field)) {
                    name = translationIn(kLanguages[l], label->label, found);
                } else if (field.index == 0) {
                    name = "ID";
                } else {
                    name = hidden;
                    // For example, index 17 turns the pattern's {1} into 17; a pattern without {1}
                    // is used as it stands.
                    if (place != std::string_view::npos) name.replace(place, 3, std::to_string(field.index));
                }
            }
        }
        return tables;
    }();
    return names[static_cast<std::size_t>(language)];
}

}  // namespace

const FieldLabel* fieldLabel(const FieldInfo& field)
{
    // By field index: the checks ask for the label of every field of every general.
    static const std::array<const FieldLabel*, kFieldCount> byIndex = [] {
        std::array<const FieldLabel*, kFieldCount> table{};
        // Fields without a label keep a null entry; if two labels name one field, the later one
        // wins.
        for (const FieldLabel& label : kFieldLabels) table[static_cast<std::size_t>(findField(label.field)->index)] = &label;
        return table;
    }();
    return byIndex[static_cast<std::size_t>(field.index)];
}

std::string_view fieldDisplayName(const FieldInfo& field)
{
    const FieldLabel* label = fieldLabel(field);
    // A field without a label is shown by its key.
    return label ? tr(label->label) : field.name;
}

namespace {
// A plain global, LabelAndKey until setFieldNaming changes it.
FieldNaming gFieldNaming = FieldNaming::LabelAndKey;
}  // namespace

void setFieldNaming(FieldNaming naming) { gFieldNaming = naming; }

std::string fieldTitle(const FieldInfo& field)
{
    const FieldLabel* label = fieldLabel(field);
    // With no label, or in Key mode, the title is the key alone; otherwise it is "label（key）".
    if (!label || gFieldNaming == FieldNaming::Key) return std::string(field.name);
    return trf("{1}（{2}）", {tr(label->label), field.name});
}

const FieldInfo* findFieldByKeyOrLabel(std::string_view name)
{
    // The key is tried first, so a key match wins over a label match.
    if (const FieldInfo* field = findField(name)) return field;
    return findFieldByLabel(name);
}

std::string_view fieldLabel(int index)
{
    // An index outside 0 to kFieldCount − 1 gives an empty view.
    return index >= 0 && index < kFieldCount ? std::string_view(namesIn(currentLanguage())[static_cast<std::size_t>(index)])
                                             : std::string_view();
}

std::array<std::string_view, 3> fieldLabelsOf(const FieldInfo& field)
{
    std::array<std::string_view, 3> labels;
    for (std::size_t l = 0; l < kLanguages.size(); ++l) labels[l] = namesIn(kLanguages[l])[static_cast<std::size_t>(field.index)];
    return labels;
}

const FieldInfo* findFieldByLabel(std::string_view label)
{
    for (const Language language : kLanguages) {
        const std::array<std::string, kFieldCount>& names = namesIn(language);
        for (const FieldInfo& field : kFields) {
            // Matching ignores ASCII case. Languages are tried in kLanguages order and fields in
            // kFields order, and the first match wins; hidden-field names and "ID" match too.
            if (equalIgnoringAsciiCase(label, names[static_cast<std::size_t>(field.index)])) return &field;
        }
    }
    return nullptr;
}

}  // namespace sg8
