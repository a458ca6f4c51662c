#include "cli/console_output.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// sg8gen writes Unicode to a console window as UTF-16 and UTF-8 bytes everywhere
// else: which way a handle goes, and what a console then shows.

namespace sg8::cli {
namespace {

/// A console of this process's own, and its screen buffer.
class OwnConsole {
public:
    OwnConsole()
    {
        FreeConsole();
        allocated_ = AllocConsole() != 0;
        screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    }
    ~OwnConsole()
    {
        if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
        if (allocated_) FreeConsole();
    }
    HANDLE screen() const { return screen_; }
    /// Whether the console has a screen buffer to write to and read back. Wine
    /// makes one only on a display; where SG8_REQUIRE_CONSOLE is set (the Windows
    /// stage runs these tests on its display) a console without one fails the test.
    bool usable() const { return isConsoleHandle(screen_); }

    /// What the first `count` cells of the screen's first line show.
    std::wstring firstLine(DWORD count) const
    {
        std::wstring cells(count, L'\0');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen_, cells.data(), count, COORD{0, 0}, &read);
        cells.resize(read);
        return cells;
    }

private:
    bool allocated_ = false;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
};

TEST(ConsoleOutput, OnlyAConsoleTakesTheUtf16Path)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / L"sg8gen-console-test.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(isConsoleHandle(file)) << "a redirected file gets UTF-8 bytes";
    CloseHandle(file);
    std::filesystem::remove(path);

    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    EXPECT_FALSE(isConsoleHandle(writeEnd)) << "a pipe gets UTF-8 bytes";
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    EXPECT_FALSE(isConsoleHandle(nullptr));
    EXPECT_FALSE(isConsoleHandle(INVALID_HANDLE_VALUE));

    OwnConsole console;
    if (!console.usable() && !std::getenv("SG8_REQUIRE_CONSOLE")) GTEST_SKIP() << "no console screen without a display";
    EXPECT_TRUE(isConsoleHandle(console.screen()));
}

// Standard output that is a console shows the characters, not one "�" per byte;
// a character cut between two writes waits for its end.
TEST(ConsoleOutput, AConsoleShowsTheCharacters)
{
    OwnConsole console;
    if (!console.usable() && !std::getenv("SG8_REQUIRE_CONSOLE")) GTEST_SKIP() << "no console screen without a display";
    ASSERT_TRUE(console.usable());
    HANDLE before = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, console.screen());
    const std::string text = "关羽 云长😀";
    const bool written = writeOutput(OutputStream::Out, text.substr(0, 4)) &&  // cut inside 羽
                         writeOutput(OutputStream::Out, text.substr(4));
    SetStdHandle(STD_OUTPUT_HANDLE, before);
    EXPECT_TRUE(written);
    EXPECT_EQ(console.firstLine(7), L"关羽 云长\U0001F600");
}

}  // namespace
}  // namespace sg8::cli
