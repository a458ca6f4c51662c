/*
 * Gives every subcommand the same console plumbing: the program's arguments as UTF-8, messages on
 * standard error that start with "sg8gen <command>: ", and the load-and-report step that runs
 * before a command acts. loadForCommand reads the file and passes the result to reportLoad.
 * reportLoad either reports the core's error, followed by the caller's sentence about what was
 * left untouched, and gives nothing, or reports each warning and hands the loaded file over. Every
 * write goes through writeOutput, so console handling stays in one place. exitOnOutOfMemory ends
 * the process at once.
 */
#include "cli/console.h"

#include "cli/console_output.h"
#include "data/catalog.h"
#include "data/codepage.h"
#include "data/file_io.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace sg8::cli {

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
#ifdef _WIN32
    // argv is in the ANSI code page there; the wide command line has every character.
    (void)argc;
    (void)argv;
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; i < count; ++i) {
        // Passing -1 as the length makes the size include the terminating null. A failed
        // conversion gives 0, and the string then gets one byte so that the resize below cannot
        // underflow.
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr, nullptr);
        // Drops the null that the conversion wrote. For example, L"ab" needs 3 bytes and is kept
        // as 2.
        utf8.resize(utf8.size() - 1);
        arguments.push_back(std::move(utf8));
    }
    // CommandLineToArgvW allocates the array as one block, which must be released with LocalFree.
    LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

bool writeStdout(std::string_view bytes)
{
    return writeOutput(OutputStream::Out, bytes);
}

void reportError(std::string_view command, std::string_view message)
{
    // An empty command leaves out the blank and the name, giving "sg8gen: <message>".
    const std::string line = "sg8gen" + (command.empty() ? "" : " " + std::string(command)) + ": " +
                             std::string(message) + "\n";
    writeOutput(OutputStream::Err, line);
}

void reportWarnings(std::string_view command, const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings) reportError(command, trf("警告：{1}", {warning}));
}

std::optional<LoadedFile> loadForCommand(std::string_view command, const std::string& file, std::string_view untouched)
{
    return reportLoad(command, loadSaveFile(pathFromUtf8(file)), untouched);
}

std::optional<LoadedFile> reportLoad(std::string_view command, Result<LoadedFile> loaded, std::string_view untouched)
{
    if (!loaded) {
        // The core's message names the file and says what is wrong.
        std::string message = trf("{1}。", {loaded.error().message});
        // `untouched` is appended as it is, so the caller supplies any blank between the
        // sentences, as nothingWritten does.
        if (!untouched.empty()) message += untouched;
        reportError(command, message);
        return std::nullopt;
    }
    reportWarnings(command, loaded->warnings);
    return std::move(loaded.value());
}

int exitAfterSave(std::string_view command, const std::string& file, const SaveOutcome& outcome)
{
    // An empty overwrittenVersion means no other version was found in the file's place, so there
    // is nothing to report.
    if (outcome.overwrittenVersion.empty()) return 0;
    reportError(command, overwrittenVersionMessage(pathFromUtf8(file), outcome));
    return 1;
}

std::string nothingWritten(const std::string& file)
{
    // English puts a blank between sentences; Chinese writes them on. A file
    // that isn't there is not said to be unchanged.
    std::error_code ec;
    // The error_code form never throws; a failed check counts as "not there" and gives the shorter
    // sentence.
    const bool there = std::filesystem::exists(pathFromUtf8(file), ec);
    return (currentLanguage() == Language::English ? " " : "") +
           (there ? trf("未写入任何文件，{1} 未改动。", {file}) : std::string(tr("未写入任何文件。")));
}

void exitOnOutOfMemory(const Text& message)
{
    const ByteString utf8 = textToUtf8(message);
    // Written in pieces: the place is filled without asking for more memory.
    const std::string_view pattern = tr("内存不足：{1}。");
    // When the pattern has no "{1}", it is written whole and the message follows it; otherwise the
    // text after the place is written too, skipping the three characters of "{1}".
    const std::size_t place = pattern.find("{1}");
    std::fputs("sg8gen: ", stderr);
    std::fwrite(pattern.data(), 1, place == std::string_view::npos ? pattern.size() : place, stderr);
    std::fputs(utf8.bytes().c_str(), stderr);
    if (place != std::string_view::npos) std::fwrite(pattern.data() + place + 3, 1, pattern.size() - place - 3, stderr);
    std::fputs("\n", stderr);
    // Flushed by hand, because _Exit runs no atexit handlers or destructors and need not flush C
    // streams.
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace sg8::cli
