#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sg8 {

/// What the editor's command line asks for, once --lang is taken out of it.
struct EditorOptions {
    enum class Action {
        Run,         ///< show the window, opening `file` when there is one
        Help,        ///< --help: print the usage and end
        Version,     ///< --version: print the version and end
        UsageError,  ///< an option the editor doesn't know: say so and end with exit code 2
    };
    Action action = Action::Run;
    std::optional<std::string> file;  ///< UTF-8: the first argument that is no option
    std::string refused;              ///< the unknown option, for UsageError
};

/// Reads the arguments after the program's name. An argument that starts with
/// "-" is an option, except "-" alone; after "--" every argument is a file name,
/// so that a file named "-x.bytes" is reached as "-- -x.bytes" (or "./-x.bytes").
/// The first of --help and --version wins over an unknown option after it.
EditorOptions parseEditorOptions(const std::vector<std::string>& arguments);

/// The usage text --help prints, in the current language; it ends with a newline.
std::string editorUsageText();

/// The text --version prints: "sg8gen-editor " and the version, with a newline.
std::string editorVersionText();

/// What the editor says of an unknown option, in the current language, with the
/// way to name a file that starts with "-"; it ends with a newline.
std::string unknownOptionText(const std::string& option);

}  // namespace sg8
