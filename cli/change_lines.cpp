#include "cli/change_lines.h"

#include "cli/exchange.h"

#include <cstdio>

namespace sg8::cli {

std::string generalTitle(std::size_t place, const CustomGeneral& general)
{
    return "第 " + std::to_string(place + 1) + " 名武将（ID " + std::to_string(general.id) + "）";
}

std::string quotedText(std::string_view bytes)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        const std::size_t length = sequenceLength(bytes, i);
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

std::size_t appendChangeLines(std::size_t place, const CustomGeneral& a, const CustomGeneral& b, std::string& out)
{
    std::size_t changed = 0;
    for (const FieldInfo& field : kFields) {
        std::string from, to;
        if (field.kind == FieldKind::Int) {
            if (a.intField(field.index) == b.intField(field.index)) continue;
            from = std::to_string(a.intField(field.index));
            to = std::to_string(b.intField(field.index));
        } else {
            if (a.textField(field.index).utf8View() == b.textField(field.index).utf8View()) continue;
            from = quotedText(a.textField(field.index).utf8View());
            to = quotedText(b.textField(field.index).utf8View());
        }
        ++changed;
        out += generalTitle(place, a) + "\t" + std::string(field.name) + "\t" + from + " → " + to + "\n";
    }
    return changed;
}

}  // namespace sg8::cli
