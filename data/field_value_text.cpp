/*
 * Renders one field of a general as one line of text. fieldValueText uses listValueText for ints
 * that a list names, decimal for other ints, and quotedText for texts.
 */
#include "data/field_value_text.h"

#include "data/list_values.h"
#include "data/utf8_sequence.h"

#include <cstdio>

namespace sg8 {

std::string quotedText(std::string_view bytes)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        // Only the lead byte of a sequence is tested for escapes, so multi-byte characters are
        // copied whole. A byte that starts no valid sequence becomes \xNN: a lone 0xFF gives \xFF.
        const std::size_t length = utf8SequenceLength(bytes, i);
        char escape[8];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
        } else {
            out.append(bytes.substr(i, length));
        }
        i += length;
    }
    return out + "\"";
}

std::optional<std::string> listValueText(std::string_view field, std::int32_t value)
{
    const FieldList* list = fieldList(field);
    if (!list) return std::nullopt;
    for (const ListItem& item : list->items) {
        if (item.value == value) return std::string(tr(item.text));
    }
    // A value that no item holds falls back to extraItemText, which may still give nothing.
    return extraItemText(field, value);
}

std::string fieldValueText(const CustomGeneral& general, int index)
{
    // index is used unchecked, so it must be a valid index into kFields (0 to 39).
    const FieldInfo& field = kFields[static_cast<std::size_t>(index)];
    if (field.kind == FieldKind::Int) {
        const std::int32_t value = general.intField(index);
        if (std::optional<std::string> text = listValueText(field.name, value)) return std::move(*text);
        return std::to_string(value);
    }
    return quotedText(general.textField(index).utf8View());
}

}  // namespace sg8
