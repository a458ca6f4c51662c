#pragma once

#include "data/language.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sg8 {

// The program's texts are written in 简体中文 in the sources, and each one is its
// own key in the catalog: po/zh-TW.po and po/en.po hold the translations (as a
// translator edits them), compiled into the program when it is built.
// scripts/update-catalog.sh gathers the texts marked with tr, trf and N_.

/// The language tr speaks from now on. Chosen once, before the first text.
void setLanguage(Language language);
Language currentLanguage();

/// The text in the current language. `simplified` must outlive the result (a
/// literal, or a text of a static table): a text without a translation is
/// shown as it is.
std::string_view tr(std::string_view simplified);

/// The text in the current language where the same 简体中文 text means
/// different things: `context` says which ("对话框标题", "列标题"), and is the
/// translator's hint too.
std::string_view trc(std::string_view context, std::string_view simplified);

/// The text in the current language with its places filled: {1} takes the first
/// value, {2} the second, and so on, where the translation puts them.
std::string trf(std::string_view simplified, std::initializer_list<std::string_view> values);

/// Marks a text of a table for the catalog; tr translates it where it is shown.
constexpr const char* N_(const char* simplified) { return simplified; }

/// The translation of `simplified` in `language`, or nothing when the catalog
/// has none (it is then shown in 简体中文).
std::string_view translationIn(Language language, std::string_view simplified, bool& found);

/// Every text of `language`'s catalog as (key, translation), for checks.
std::vector<std::pair<std::string_view, std::string_view>> catalogEntries(Language language);

}  // namespace sg8
