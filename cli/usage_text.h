#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sg8::cli {

/// Makes `app` speak the program's language: its help (用法, 选项, 子命令) and its
/// usage errors. Called before any subcommand or option is added, so that they inherit it.
void useTranslatedText(CLI::App& app);

/// Puts each subcommand's --help among its other options; called once they are all added.
void groupHelpFlags(CLI::App& app);

/// A check that the value is one of `values`; its message is in the program's language.
CLI::Validator oneOf(std::vector<std::string> values);

/// The usage error for a first argument that names no subcommand ("sg8gen lst"),
/// with the nearest subcommand where one is near; nothing when it names one, or
/// is an option.
std::optional<std::string> unknownSubcommandText(const CLI::App& app, const std::vector<std::string>& arguments);

/// The message for a usage error in the program's language, "sg8gen <command>: …。"
/// with a line that says where the help is; never CLI11's own English text.
std::string usageErrorText(const CLI::App& app, const CLI::Error& error);

}  // namespace sg8::cli
