#pragma once

#include "data/load.h"
#include "data/save.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8::cli {

/// The program's arguments in UTF-8, the program name first.
std::vector<std::string> commandLineArguments(int argc, char** argv);

/// Writes UTF-8 text to standard output (see writeOutput); false when the write failed.
bool writeStdout(std::string_view bytes);

/// "sg8gen <command>: <message>" on standard error.
void reportError(std::string_view command, std::string_view message);

/// Each warning as "sg8gen <command>: 警告：<warning>" on standard error.
void reportWarnings(std::string_view command, const std::vector<std::string>& warnings);

/// Loads the save file at `file` (UTF-8) and reports its warnings. When it can't
/// be loaded, reports why, followed by `untouched`, and gives nothing.
std::optional<LoadedFile> loadForCommand(std::string_view command, const std::string& file,
                                         std::string_view untouched = {});
/// What loadForCommand says of a file loaded earlier.
std::optional<LoadedFile> reportLoad(std::string_view command, Result<LoadedFile> loaded, std::string_view untouched);

/// "未写入任何文件，<file> 未改动。" ("未写入任何文件。" where there is no such
/// file), the sentence that ends a refused command's message, with the blank the
/// language puts between sentences where it has one.
std::string nothingWritten(const std::string& file);

/// After a save that went through: when another program's version of the file
/// was found in its place at the replace and kept in the history, says so on
/// standard error. The exit code the command ends with: 1 then, else 0.
int exitAfterSave(std::string_view command, const std::string& file, const SaveOutcome& outcome);

/// Ends the program with exit code 1 and a message on standard error when memory
/// runs out (installed at start).
[[noreturn]] void exitOnOutOfMemory(const Text& message);

}  // namespace sg8::cli
