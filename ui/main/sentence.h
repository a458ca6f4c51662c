#pragma once

#include <string>

namespace sg8 {

/// The text as a message ends it: with "。", unless it already ends a sentence
/// ("。", "？", "！"). For texts handed on from elsewhere (the reasons of errors).
inline std::string asSentence(std::string text)
{
    for (const char* end : {"。", "？", "！"}) {
        if (text.ends_with(end)) return text;
    }
    return text + "。";
}

}  // namespace sg8
