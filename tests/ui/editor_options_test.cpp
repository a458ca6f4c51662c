// The editor's command line: --help and --version end the program with their
// answer, an unknown option is a usage error and never a file name, and a file
// whose name starts with "-" is still reached after "--" or as "./-x.bytes".

#include "ui/main/editor_options.h"

#include <gtest/gtest.h>

using namespace sg8;

namespace {

using Action = EditorOptions::Action;

// Each case gives the arguments after the program name and what parsing must yield. The option met
// first decides: "--help" then "--foo" is Help, "--foo" then "--help" is a usage error. A file
// named before "--version" is still reported. After "--" every argument is a file, even "--help",
// and "-" alone is a file name.
TEST(EditorOptions, OptionsFileNamesAndWhatEndsThem)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        Action action;
        std::optional<std::string> file;
        // The argument that made the command line a usage error; empty in every other case.
        std::string refused;
    } cases[] = {
        {"nothing", {}, Action::Run, std::nullopt, ""},
        {"a file", {"存档.bytes"}, Action::Run, "存档.bytes", ""},
        {"the first file opens", {"a.bytes", "b.bytes"}, Action::Run, "a.bytes", ""},
        {"help", {"--help"}, Action::Help, std::nullopt, ""},
        {"short help", {"-h"}, Action::Help, std::nullopt, ""},
        {"version after a file", {"a.bytes", "--version"}, Action::Version, "a.bytes", ""},
        {"unknown option", {"--foo"}, Action::UsageError, std::nullopt, "--foo"},
        {"unknown short option", {"-x.bytes"}, Action::UsageError, std::nullopt, "-x.bytes"},
        {"help before an unknown option", {"--help", "--foo"}, Action::Help, std::nullopt, ""},
        {"unknown option before help", {"--foo", "--help"}, Action::UsageError, std::nullopt, "--foo"},
        {"-- ends the options", {"--", "-x.bytes"}, Action::Run, "-x.bytes", ""},
        {"-- then --help is a file", {"--", "--help"}, Action::Run, "--help", ""},
        {"a path to a dashed name", {"./-x.bytes"}, Action::Run, "./-x.bytes", ""},
        {"- alone is a file name", {"-"}, Action::Run, "-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorOptions options = parseEditorOptions(c.arguments);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.file, c.file);
        EXPECT_EQ(options.refused, c.refused);
    }
}

TEST(EditorOptions, TheAnswersNameWhatTheyAnswer)
{
    const std::string usage = editorUsageText();
    // "--" is searched for with two spaces after it, since a bare "--" would already be found
    // inside "--help".
    for (const char* option : {"--help", "--version", "--lang", "--  "}) EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_TRUE(usage.ends_with("\n"));
    EXPECT_TRUE(editorVersionText().starts_with("sg8gen-editor "));
    EXPECT_NE(unknownOptionText("--foo").find("--foo"), std::string::npos);
    // For "-x.bytes" the error text must offer "./-x.bytes", the spelling that reaches such a
    // file; for "--foo" it need only name the option.
    EXPECT_NE(unknownOptionText("-x.bytes").find("./-x.bytes"), std::string::npos);
}

}  // namespace
