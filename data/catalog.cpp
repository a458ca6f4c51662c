/*
 * Translates the program's 简体中文 texts through tables read from the compiled gettext .mo catalogs.
 * Each language's table is parsed once, on first use, into a map whose keys and texts are views
 * into the catalog's bytes. setLanguage reads the table ahead and stores the language atomically;
 * tr, trc and trf then look texts up in that language's table. A text with no entry comes back as
 * given, so the caller's text must outlive the result.
 */
#include "data/catalog.h"

#include "data/catalog_tables.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sg8 {

namespace {

// Starts as 简体中文, whose table is empty, so before setLanguage every text comes back unchanged.
std::atomic<Language> current{Language::SimplifiedChinese};

using Table = std::unordered_map<std::string_view, std::string_view>;

std::uint32_t readWord(std::string_view bytes, std::size_t at, bool swapped)
{
    // Reading past the end gives 0, so a truncated header reads as a zero count or fails the magic
    // check.
    if (at + 4 > bytes.size()) return 0;
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + (swapped ? 3 - i : i)])) << (8 * i);
    return word;
}

/// The string at entry `index` of the .mo table at `table`, or nothing when it
/// lies outside the file.
std::string_view moString(std::string_view mo, std::uint32_t table, std::uint32_t index, bool swapped)
{
    const std::size_t entry = table + static_cast<std::size_t>(index) * 8;
    const std::uint32_t length = readWord(mo, entry, swapped);
    const std::uint32_t offset = readWord(mo, entry + 4, swapped);
    // Comparing against size minus offset keeps offset plus length from overflowing.
    if (offset > mo.size() || length > mo.size() - offset) return {};
    return mo.substr(offset, length);
}

/// The entries of a gettext .mo file (its header, the empty key, left out).
Table readMo(std::string_view mo)
{
    Table table;
    const std::uint32_t magic = readWord(mo, 0, false);
    // The magic read in the other byte order means every word of the file is stored reversed.
    const bool swapped = magic == 0xde120495u;
    if (magic != 0x950412deu && !swapped) return table;
    const std::uint32_t count = readWord(mo, 8, swapped);
    const std::uint32_t originals = readWord(mo, 12, swapped);
    const std::uint32_t translations = readWord(mo, 16, swapped);
    table.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view key = moString(mo, originals, i, swapped);
        const std::string_view text = moString(mo, translations, i, swapped);
        // Dropping the empty key leaves out the header, and dropping empty texts lets untranslated
        // entries fall back to the 简体中文 text.
        if (!key.empty() && !text.empty()) table.emplace(key, text);
    }
    return table;
}

const Table& tableOf(Language language)
{
    // Function-local statics, so each catalog is parsed once, and their first initialisation is
    // thread-safe.
    static const Table traditional = readMo(compiledCatalog(Language::TraditionalChinese));
    static const Table english = readMo(compiledCatalog(Language::English));
    static const Table none;
    switch (language) {
    case Language::TraditionalChinese: return traditional;
    case Language::English: return english;
    case Language::SimplifiedChinese: break;
    }
    return none;
}

}  // namespace

void setLanguage(Language language)
{
    tableOf(language);  // read now, not in the middle of a window's first paint
    current = language;
}

Language currentLanguage() { return current; }

std::string_view translationIn(Language language, std::string_view simplified, bool& found)
{
    const Table& table = tableOf(language);
    const auto entry = table.find(simplified);
    found = entry != table.end();
    // On a miss the caller's own view is returned.
    return found ? entry->second : simplified;
}

std::string_view tr(std::string_view simplified)
{
    bool found = false;
    return translationIn(current, simplified, found);
}

std::string_view trc(std::string_view context, std::string_view simplified)
{
    // A .mo file keys a text with a context as the context, EOT, the text.
    std::string key;
    key.reserve(context.size() + 1 + simplified.size());
    // For context "列标题" and text "名字", the key is "列标题", then byte 0x04, then "名字".
    key.append(context).append(1, '\x04').append(simplified);
    const Table& table = tableOf(current);
    const auto entry = table.find(key);
    return entry != table.end() ? entry->second : simplified;
}

std::string trf(std::string_view simplified, std::initializer_list<std::string_view> values)
{
    const std::string_view pattern = tr(simplified);
    std::string text;
    text.reserve(pattern.size() + 16 * values.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only {1} to {9} are places: "{2}比{1}" with values 甲, 乙 gives "乙比甲"; "{0}" or a number
        // beyond the values is copied as it stands.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const std::size_t which = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (which < values.size()) {
                text += values.begin()[which];
                i += 2;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

std::vector<std::pair<std::string_view, std::string_view>> catalogEntries(Language language)
{
    const Table& table = tableOf(language);
    std::vector<std::pair<std::string_view, std::string_view>> entries(table.begin(), table.end());
    // Sorting by key, then translation, gives checks a fixed order that the unordered map does
    // not.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace sg8
