/*
 * Maps between Language values, their tags and locale names. It also picks the language, in this
 * order: the --lang option, then SG8GEN_LANG, then the system locale.
 */
#include "data/language.h"

#include "data/ascii_case.h"

#include <cstdlib>

namespace sg8 {

std::string_view languageTag(Language language)
{
    // SimplifiedChinese breaks out to the final return, so every path ends in a tag.
    switch (language) {
    case Language::TraditionalChinese: return "zh-TW";
    case Language::English: return "en";
    case Language::SimplifiedChinese: break;
    }
    return "zh-CN";
}

std::optional<Language> languageFromTag(std::string_view tag)
{
    // Tags compare exactly, so "zh-cn" or "zh_CN" name no language here.
    for (Language language : {Language::SimplifiedChinese, Language::TraditionalChinese, Language::English})
        if (tag == languageTag(language)) return language;
    return std::nullopt;
}

Language languageOfLocale(std::string_view locale)
{
    // The encoding and modifier say nothing of the language: "zh_TW.UTF-8@x".
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string_view> parts;
    // Splits at every '_' or '-': "zh_Hant-HK" gives zh, Hant, HK.
    while (!locale.empty()) {
        const std::size_t cut = locale.find_first_of("_-");
        parts.push_back(locale.substr(0, cut));
        locale = cut == std::string_view::npos ? std::string_view() : locale.substr(cut + 1);
    }
    // The first part must be zh in any case; anything else, empty included, gives English.
    if (parts.empty() || !equalIgnoringAsciiCase(parts.front(), "zh")) return Language::English;
    // The first part after zh that decides wins: "zh-Hans-TW" gives 简体中文, because Hans comes
    // before TW.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (equalIgnoringAsciiCase(parts[i], "Hant")) return Language::TraditionalChinese;
        if (equalIgnoringAsciiCase(parts[i], "Hans")) return Language::SimplifiedChinese;
        for (std::string_view region : {"TW", "HK", "MO"})
            if (equalIgnoringAsciiCase(parts[i], region)) return Language::TraditionalChinese;
    }
    return Language::SimplifiedChinese;
}

std::optional<Language> takeLanguageOption(std::vector<std::string>& arguments, std::string& refused)
{
    std::optional<Language> chosen;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::optional<std::string> value;
        // "--" itself and everything after it are kept as they are, unread.
        if (argument == "--") {
            kept.insert(kept.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
            break;
        }
        if (argument == "--lang") {
            // "--lang" as the last argument takes an empty value, which names no language and
            // lands in refused.
            value = i + 1 < arguments.size() ? arguments[++i] : std::string();
        } else if (argument.starts_with("--lang=")) {
            value = argument.substr(7);
        } else {
            kept.push_back(argument);
            continue;
        }
        // A later valid value replaces an earlier one, and refused keeps the last unknown one, so
        // both can be set.
        if (auto named = languageFromTag(*value)) chosen = named;
        else refused = *value;
    }
    arguments = std::move(kept);
    return chosen;
}

Language chooseLanguage(std::optional<Language> chosen)
{
    if (chosen) return *chosen;
    // A value of SG8GEN_LANG that names no language is passed over silently.
    if (const char* variable = std::getenv("SG8GEN_LANG"))
        if (auto named = languageFromTag(variable)) return *named;
    return languageOfLocale(systemUiLocale());
}

}  // namespace sg8
