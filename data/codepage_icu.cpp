/*
 * Implements the code page converters with ICU for code pages 936 and 950. Each call takes the
 * calling thread's ICU converter, resets it, converts the whole input in one pass into a buffer
 * sized up front, and trims the buffer to what ICU reports it wrote. codePage936 and codePage950
 * each hand out one shared instance that holds nothing but which code page to use. The per-thread
 * converters live in threadConverter: the 936 one is opened on a thread's first call, the 950 one
 * only when that thread first asks for it.
 */
#include "data/codepage.h"

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace sg8 {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

ConverterHandle openConverter(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterHandle opened(ucnv_open(name, &status));
    // A missing converter is an exception, not an empty result, so the failure surfaces at the
    // first conversion a thread makes.
    if (U_FAILURE(status) || !opened) throw std::runtime_error(std::string("ICU has no converter for ") + name);
    // Makes a character the code page can't hold come out as "?" in fromUtf16.
    ucnv_setSubstChars(opened.get(), "?", 1, &status);
    return opened;
}

// An ICU converter keeps state between calls, so each thread gets its own.
UConverter* threadConverter(bool big5)
{
    // Opened once per thread, on that thread's first call, whichever code page is asked for.
    thread_local ConverterHandle gbk = openConverter("windows-936");
    thread_local ConverterHandle traditional;
    if (!big5) return gbk.get();
    // The 950 converter is opened only the first time this thread needs it.
    if (!traditional) traditional = openConverter("windows-950");
    return traditional.get();
}

class IcuConverter final : public CodePageConverter {
public:
    explicit IcuConverter(bool big5) : big5_(big5) {}

    std::u16string toUtf16(std::string_view gbk) const override
    {
        if (gbk.empty()) return {};
        UConverter* converter = threadConverter(big5_);
        // Clears any state a previous call, possibly a failed one, left in this thread's
        // converter.
        ucnv_reset(converter);
        // One UTF-16 unit per input byte, plus one so ICU has room for its closing zero.
        std::u16string out(gbk.size() + 1, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()),
                                        static_cast<int32_t>(out.size()), gbk.data(),
                                        static_cast<int32_t>(gbk.size()), &status);
        // On failure, including a buffer that was too small, the result is an empty string.
        if (U_FAILURE(status)) return {};
        // n counts the units written, without the closing zero.
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    std::string fromUtf16(std::u16string_view utf16) const override
    {
        if (utf16.empty()) return {};
        UConverter* converter = threadConverter(big5_);
        ucnv_reset(converter);
        // Two bytes per UTF-16 unit, plus one for the closing zero.
        std::string out(utf16.size() * 2 + 1, '\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                          reinterpret_cast<const UChar*>(utf16.data()),
                                          static_cast<int32_t>(utf16.size()), &status);
        if (U_FAILURE(status)) return {};
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

private:
    bool big5_;
};

}  // namespace

const CodePageConverter& codePage936()
{
    // Built once, on first use; C++ makes that first construction safe across threads.
    static const IcuConverter converter(false);
    return converter;
}

const CodePageConverter& codePage950()
{
    static const IcuConverter converter(true);
    return converter;
}

}  // namespace sg8
