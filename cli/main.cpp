/*
 * Entry point of sg8gen. It picks the interface language from the raw arguments before any
 * translated text is built. It then sets up the CLI11 app and its subcommands, each of which
 * writes its result into one shared exit code from its callback, and parses the arguments. Help
 * and version requests print to standard output and succeed. A refused --lang, an unknown
 * subcommand or a parse error gives kExitUsage. Running out of memory goes to exitOnOutOfMemory,
 * and any other exception is reported as an internal error.
 */
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/console_output.h"
#include "cli/usage_text.h"
#include "data/catalog.h"
#include "data/fatal.h"
#include "data/language.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace sg8::cli;
    using sg8::tr;
    using sg8::trf;
    // This is installed before anything else, so an allocation failure in any step below ends
    // through exitOnOutOfMemory.
    sg8::setFatalHandler(&exitOnOutOfMemory);
    // The language comes first: every text below is made in it.
    std::vector<std::string> arguments = commandLineArguments(argc, argv);
    std::string refusedLanguage;
    // takeLanguageOption works on the argument list before CLI11 sees it. A value it refuses is
    // kept in refusedLanguage and reported only after the app is built.
    sg8::setLanguage(sg8::chooseLanguage(sg8::takeLanguageOption(arguments, refusedLanguage)));
    CLI::App app(std::string(tr("sg8gen：三国群英传8 自创武将存档（.bytes）的命令行工具。"
                                "输出写到控制台窗口时以 UTF-16 显示，重定向到文件或管道时是 UTF-8")),
                 "sg8gen");
    useTranslatedText(app);
    app.set_version_flag("--version", "sg8gen " SG8_VERSION, std::string(tr("显示版本号并退出")));
    app.require_subcommand(1);
    app.allow_windows_style_options(false);  // a file name such as /x/a.bytes is never an option
    // The subcommand callbacks run inside app.parse and overwrite this value. It is returned only
    // when parse ends without an exception.
    int exitCode = kExitOk;
    addListCommand(app, exitCode);
    addExportCommand(app, exitCode);
    addImportCommand(app, exitCode);
    addSetCommand(app, exitCode);
    addFieldsCommand(app, exitCode);
    addCheckCommand(app, exitCode);
    addBackupsCommand(app, exitCode);
    addRestoreCommand(app, exitCode);
    addDiffCommand(app, exitCode);
    groupHelpFlags(app);

    // --lang is read above; the option is here for the help.
    app.add_option("--lang", refusedLanguage, std::string(tr("界面语言：zh-CN（简体中文）、zh-TW（繁體中文）或 en（English）；"
                                              "默认跟随系统，环境变量 SG8GEN_LANG 也可指定")))
        ->type_name("LANG");
    // This check runs after setLanguage, so the message is in the language that was finally
    // chosen.
    if (!refusedLanguage.empty()) {
        writeOutput(OutputStream::Err, "sg8gen: " + trf("--lang 只能是 zh-CN、zh-TW 或 en，不能是“{1}”。", {refusedLanguage}) + "\n");
        return kExitUsage;
    }
    if (const std::optional<std::string> unknown = unknownSubcommandText(app, arguments)) {
        writeOutput(OutputStream::Err, *unknown);
        return kExitUsage;
    }
    // CLI11 wants argc/argv. The pointers stay valid because arguments is not changed again before
    // parse returns.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::CallForHelp&) {
        writeStdout(app.help());
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        writeStdout(std::string(e.what()) + "\n");
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        writeOutput(OutputStream::Err, usageErrorText(app, e));
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        exitOnOutOfMemory(sg8::outOfMemoryMessage(0));
    } catch (const std::exception& e) {
        reportError("", trf("内部错误：{1}", {e.what()}));
        return kExitFailed;
    }
    return exitCode;
}
