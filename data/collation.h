#pragma once

#include "data/language.h"

#include <string>
#include <string_view>

namespace sg8 {

/// The sort key of a UTF-8 text in the Chinese order of `language`: Chinese
/// characters by their pinyin for 简体中文 and English, by their strokes for
/// 繁體中文, as Taiwan's systems sort. Comparing two keys byte by byte orders
/// their texts; equal texts give equal keys. Pinyin is ICU's Chinese collation
/// (zh) on Linux and the system's zh-CN sorting (LCMapStringEx) on Windows, where
/// Latin letters go is each system's own (ICU puts Chinese first, Windows puts
/// Latin first). Strokes are the program's own table (strokeSortKey), the same
/// on both: Windows' zh-TW sorting leaves Simplified characters out of stroke
/// order. A collator per language, made once; made once per text, the keys sort
/// long lists fast.
std::string chineseSortKey(std::string_view utf8, Language language);

/// The sort key in the order of the language the program speaks (currentLanguage()).
std::string chineseSortKey(std::string_view utf8);

}  // namespace sg8
