/*
 * Moves text between the program and its standard streams. Elsewhere, writeOutput always writes
 * the UTF-8 bytes with fwrite and flushes them. On Windows it first asks whether the stream's
 * handle is a console. For a console it converts the text to UTF-16 for WriteConsoleW, and an
 * unfinished UTF-8 sequence at the end of a call waits in a per-stream buffer for the next call.
 * For a redirected stream it puts both output streams into binary mode once and then writes the
 * bytes. readStandardInput reads stdin to the end as raw bytes.
 */
#include "cli/console_output.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace sg8::cli {

#ifdef _WIN32
bool isConsoleHandle(void* handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

namespace {

// How many bytes at the end of `utf8` begin a sequence that the text doesn't finish.
std::size_t unfinishedTail(std::string_view utf8)
{
    // Only the last three bytes are examined. A lead byte further back than that belongs to a
    // sequence at most 4 bytes long, which is then already complete.
    const std::size_t look = utf8.size() < 3 ? utf8.size() : 3;
    for (std::size_t back = 1; back <= look; ++back) {
        const auto byte = static_cast<unsigned char>(utf8[utf8.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        // For example, text ending E4 B8 finds the continuation byte B8, then the lead E4 with
        // length 3 > 2 back, so 2 bytes are held. Text ending E4 B8 AD gives length 3, which is
        // not more than 3, so 0.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

bool writeConsoleUtf8(void* handle, std::string_view utf8, std::string& pending)
{
    // Bytes held from the last call go first; the new unfinished tail is then moved back into
    // `pending`.
    std::string text = pending + std::string(utf8);
    const std::size_t tail = unfinishedTail(text);
    pending = text.substr(text.size() - tail);
    text.resize(text.size() - tail);
    // All bytes were held back for now, which still counts as success.
    if (text.empty()) return true;
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideSize);
    // A console takes a limited amount in one call: write it in pieces.
    for (std::size_t at = 0; at < wide.size();) {
        const DWORD piece = static_cast<DWORD>(wide.size() - at < 8192 ? wide.size() - at : 8192);
        DWORD written = 0;
        // A call that writes nothing counts as failure; otherwise `at` would never advance and the
        // loop would not end.
        if (!WriteConsoleW(handle, wide.data() + at, piece, &written, nullptr) || written == 0) return false;
        at += written;
    }
    return true;
}
#endif

bool writeOutput(OutputStream stream, std::string_view utf8)
{
    std::FILE* file = stream == OutputStream::Out ? stdout : stderr;
#ifdef _WIN32
    // One buffer per stream (0 for stdout, 1 for stderr), static so that a cut sequence survives
    // until the next call.
    static std::string pending[2];
    HANDLE handle = GetStdHandle(stream == OutputStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (isConsoleHandle(handle)) {
        // Flushes anything still buffered in the C stream first, so that it reaches the console
        // before the text written directly.
        std::fflush(file);
        return writeConsoleUtf8(handle, utf8, pending[stream == OutputStream::Out ? 0 : 1]);
    }
    // The static initializer runs once per process. Binary mode keeps the CRT from turning "\n"
    // into CR LF, so the bytes arrive exactly as given.
    static const bool binary = [] {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        return true;
    }();
    (void)binary;
#endif
    const std::size_t written = std::fwrite(utf8.data(), 1, utf8.size(), file);
    // Succeeds only when every byte was taken, the flush worked and the stream has no error flag
    // set.
    return written == utf8.size() && std::fflush(file) == 0 && !std::ferror(file);
}

bool readStandardInput(std::string& bytes)
{
#ifdef _WIN32
    // Binary mode keeps the CRT from altering line ends in the input.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.append(buffer, got);
        // A short read means either end of input or an error, and ferror tells them apart. Bytes
        // read before an error stay appended.
        if (got < sizeof buffer) return !std::ferror(stdin);
    }
}

}  // namespace sg8::cli
