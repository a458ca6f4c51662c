#include "data/fatal.h"

#include "data/catalog.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

namespace sg8 {
namespace {

// The out-of-memory report's texts in each language, written out here: the
// catalog isn't asked while memory is short. The texts around the size are in
// code page 936. (A test holds them to the catalog's translations.)
struct FatalTexts {
    std::string_view errorPrefix;  // UTF-8
    std::string_view beforeSize;
    std::string_view afterSize;
};

const FatalTexts& fatalTexts()
{
    [[maybe_unused]] constexpr const char* marked[] = {N_("错误: "), N_("分配 {1} 字节内存失败!")};
    static constexpr FatalTexts texts[] = {
        {"错误: ", "\xB7\xD6\xC5\xE4 ", " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!"},
        {"錯誤：", "\xC5\xE4\xD6\xC3 ", " \xCE\xBB\xD4\xAA\xBD\x4D\xD3\x9B\x91\x9B\xF3\x77\xCA\xA7\x94\xA1\xA3\xA1"},
        {"Error: ", "Failed to allocate ", " bytes of memory."},
    };
    static_assert(std::size(texts) == 3, "one for each Language");
    return texts[static_cast<std::size_t>(currentLanguage())];
}

[[noreturn]] void writeToStandardError(const Text& message)
{
    const ByteString utf8 = textToUtf8(message);
    const std::string_view prefix = fatalErrorPrefix();
    std::fprintf(stderr, "%.*s%s\n", static_cast<int>(prefix.size()), prefix.data(), utf8.bytes().c_str());
    std::exit(-1);
}

std::atomic<FatalHandler> installedHandler{&writeToStandardError};

}  // namespace

std::string_view fatalErrorPrefix() { return fatalTexts().errorPrefix; }

FatalHandler setFatalHandler(FatalHandler handler)
{
    return installedHandler.exchange(handler ? handler : &writeToStandardError);
}

Text outOfMemoryMessage(std::size_t bytesAsked)
{
    // Built without allocating through the converter or the catalog: the message
    // must come out when memory is short.
    const FatalTexts& texts = fatalTexts();
    std::string message(texts.beforeSize);
    message += std::to_string(bytesAsked);
    message += texts.afterSize;
    return Text(message);
}

void reportOutOfMemory(std::size_t bytesAsked)
{
    installedHandler.load()(outOfMemoryMessage(bytesAsked));
    std::abort();  // a handler that returns breaks its contract
}

}  // namespace sg8
