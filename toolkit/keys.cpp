/*
 * Converts between key chord texts and KeyChord values through one table of key names. Parsing
 * accepts every alias in either case, while writing picks the first name listed for a key.
 */
#include "toolkit/keys.h"

#include "data/ascii_case.h"

#include <array>
#include <cctype>
#include <utility>

namespace sg8 {

namespace {

// Order matters: keyChordText uses the first match, so Enter, Escape and Delete are written rather
// than Return, Esc or Del.
constexpr std::array<std::pair<std::string_view, Key>, 16> kKeyNames{{
    {"Enter", Key::Enter}, {"Return", Key::Enter}, {"Escape", Key::Escape}, {"Esc", Key::Escape},
    {"Tab", Key::Tab}, {"Space", Key::Space}, {"Up", Key::Up}, {"Down", Key::Down}, {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
    {"Home", Key::Home}, {"End", Key::End}, {"Backspace", Key::Backspace}, {"Delete", Key::Delete},
    {"Del", Key::Delete}, {"F2", Key::F2},
}};

}  // namespace

std::optional<KeyChord> parseKeyChord(std::string_view text)
{
    KeyChord chord;
    for (;;) {
        const std::size_t plus = text.find('+');
        // A '+' at the end stays with the key text, which then names no key, so "Ctrl+" gives
        // nothing.
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        const std::string_view modifier = text.substr(0, plus);
        if (equalIgnoringAsciiCase(modifier, "Ctrl")) {
            chord.ctrl = true;
        } else if (equalIgnoringAsciiCase(modifier, "Shift")) {
            chord.shift = true;
        } else {
            return std::nullopt;
        }
        text.remove_prefix(plus + 1);
    }
    for (const auto& [name, key] : kKeyNames) {
        if (equalIgnoringAsciiCase(text, name)) {
            chord.key = key;
            return chord;
        }
    }
    if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]))) {
        chord.key = Key::Letter;
        // Letters are stored upper-case, so "ctrl+s" and "Ctrl+S" give equal chords.
        chord.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return chord;
    }
    return std::nullopt;
}

std::string keyChordText(const KeyChord& chord)
{
    std::string text;
    // Modifiers are always written Ctrl first, whatever order the parsed text had.
    if (chord.ctrl) text += "Ctrl+";
    if (chord.shift) text += "Shift+";
    if (chord.key == Key::Letter) return text + chord.letter;
    for (const auto& [name, key] : kKeyNames) {
        if (key == chord.key) return text + std::string(name);
    }
    return text;
}

}  // namespace sg8
