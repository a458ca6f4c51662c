#pragma once

#include <string>
#include <string_view>

namespace sg8::cli {

enum class OutputStream { Out, Err };

/// Writes UTF-8 text to standard output or standard error. On Windows a stream
/// that is a console window gets the text as UTF-16 (WriteConsoleW), since a
/// console shows UTF-8 bytes as one "�" each; a stream redirected to a file or a
/// pipe gets the UTF-8 bytes as they are, as everywhere else. False when the
/// write failed.
bool writeOutput(OutputStream stream, std::string_view utf8);

/// Reads all of standard input as bytes; false when the read failed.
bool readStandardInput(std::string& bytes);

#ifdef _WIN32
/// True when the handle is a console (its console mode can be read).
bool isConsoleHandle(void* handle);

/// Writes UTF-8 text to a console handle as UTF-16. A sequence cut at the end of
/// `utf8` waits in `pending` for the next write, so that chunked output never
/// splits a character.
bool writeConsoleUtf8(void* handle, std::string_view utf8, std::string& pending);
#endif

}  // namespace sg8::cli
