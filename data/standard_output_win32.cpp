#include "data/standard_output.h"

#include <windows.h>

#include <string>

namespace sg8 {

bool writeStandardStream(StandardStream stream, std::string_view utf8)
{
    // A windowed program started from Explorer or a console gets no handles; one
    // redirected to a file or a pipe does.
    const HANDLE handle = GetStdHandle(stream == StandardStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-8 bytes as one "�" each: it gets UTF-16.
        const int size = static_cast<int>(utf8.size());
        const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        std::wstring text(static_cast<std::size_t>(wide > 0 ? wide : 0), L'\0');
        if (wide > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), wide);
        DWORD written = 0;
        return WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    }
    while (!utf8.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) || written == 0) {
            return false;
        }
        utf8.remove_prefix(written);
    }
    return true;
}

}  // namespace sg8
