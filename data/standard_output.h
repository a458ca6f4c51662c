#pragma once

#include <string_view>

namespace sg8 {

enum class StandardStream { Out, Err };

/// Writes UTF-8 text to the process's standard output or standard error, as the
/// answer of a program started from a command line. False when the process has
/// no such stream (a windowed program on Windows started without a console or a
/// redirection) or the write failed: the caller then shows the text otherwise.
bool writeStandardStream(StandardStream stream, std::string_view utf8);

}  // namespace sg8
