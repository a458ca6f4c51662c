#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

/// The languages the program speaks. 简体中文 is the language its texts are
/// written in, and the one shown where a translation is missing.
enum class Language { SimplifiedChinese, TraditionalChinese, English };

/// "zh-CN", "zh-TW" or "en": the names --lang and SG8GEN_LANG take.
std::string_view languageTag(Language language);

/// The language of a --lang or SG8GEN_LANG value, or nothing for another value.
std::optional<Language> languageFromTag(std::string_view tag);

/// The language to speak to a reader of this locale: zh-TW, zh-HK, zh-MO (or any
/// Traditional script) give 繁體中文, other Chinese 简体中文, anything else
/// English. Takes POSIX names ("zh_TW.UTF-8", "zh_CN.GB2312@x") and BCP 47 ones
/// ("zh-Hant-HK", "en-US").
Language languageOfLocale(std::string_view locale);

/// The system's user-interface language, as a locale name: Windows' UI language,
/// else the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set.
std::string systemUiLocale();

/// Takes every `--lang X` and `--lang=X` out of `arguments` (up to a "--"):
/// the language the last one names, or nothing. A value that names none is
/// left in `refused` for the program to report.
std::optional<Language> takeLanguageOption(std::vector<std::string>& arguments, std::string& refused);

/// The language the program speaks: `chosen` (from --lang) when there is one,
/// else SG8GEN_LANG's when it names one, else the system's.
Language chooseLanguage(std::optional<Language> chosen);

}  // namespace sg8
