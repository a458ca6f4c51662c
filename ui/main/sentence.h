#pragma once

#include "data/catalog.h"

#include <string>

namespace sg8 {

/// The text as a message ends it: with "。" (in English "."), unless it already
/// ends a sentence ("。", "？", "！"; in English also ".", "?", "!"). For texts
/// handed on from elsewhere (the reasons of errors).
inline std::string asSentence(std::string text)
{
    for (const char* end : {"。", "？", "！"}) {
        if (text.ends_with(end)) return text;
    }
    if (currentLanguage() != Language::English) return text + "。";
    if (text.ends_with('.') || text.ends_with('?') || text.ends_with('!')) return text;
    return text + ".";
}

}  // namespace sg8
