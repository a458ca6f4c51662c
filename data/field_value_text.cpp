#include "data/field_value_text.h"

#include "data/utf8_sequence.h"

#include <cstdio>

namespace sg8 {

std::string quotedText(std::string_view bytes)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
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

std::string fieldValueText(const CustomGeneral& general, int index)
{
    if (kFields[static_cast<std::size_t>(index)].kind == FieldKind::Int) return std::to_string(general.intField(index));
    return quotedText(general.textField(index).utf8View());
}

}  // namespace sg8
