/*
 * Parses the editor's command line and produces its help, version and unknown-option texts.
 * parseEditorOptions stops at the first help, version or unknown option, so later arguments are
 * never examined. Otherwise the first argument that is not an option becomes the file.
 */
#include "ui/main/editor_options.h"

#include "data/catalog.h"

namespace sg8 {

EditorOptions parseEditorOptions(const std::vector<std::string>& arguments)
{
    EditorOptions options;
    bool onlyFiles = false;
    for (const std::string& argument : arguments) {
        // Only the first "--" switches to file names; a later "--" is taken as a file name itself.
        if (!onlyFiles && argument == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--help" || argument == "-h") {
                options.action = EditorOptions::Action::Help;
                return options;
            }
            if (argument == "--version") {
                options.action = EditorOptions::Action::Version;
                return options;
            }
            options.action = EditorOptions::Action::UsageError;
            options.refused = argument;
            return options;
        } else if (!options.file) {
            // File names after the first one are ignored.
            options.file = argument;
        }
    }
    return options;
}

std::string editorUsageText()
{
    return std::string(tr("用法：sg8gen-editor [选项] [存档文件]")) + "\n" +
           std::string(tr("打开三国群英传8 的自创武将存档（.bytes）编辑；指定了存档文件时启动后即打开它。")) + "\n\n" +
           std::string(tr("选项：")) + "\n" +
           "  --lang LANG  " + std::string(tr("界面语言：zh-CN（简体中文）、zh-TW（繁體中文）或 en（English）")) + "\n" +
           "  --help       " + std::string(tr("显示本帮助并退出")) + "\n" +
           "  --version    " + std::string(tr("显示版本号并退出")) + "\n" +
           "  --           " + std::string(tr("之后的参数都是文件名（文件名以“-”开头时使用）")) + "\n";
}

// SG8_VERSION is joined to the neighbouring literals by string-literal concatenation, so it must
// expand to a string literal.
std::string editorVersionText() { return "sg8gen-editor " SG8_VERSION "\n"; }

std::string unknownOptionText(const std::string& option)
{
    return trf("sg8gen-editor：未知的选项“{1}”。文件名以“-”开头时，请写在 -- 之后，或写成 ./{1}。", {option}) + "\n" +
           std::string(tr("用法：sg8gen-editor [选项] [存档文件]")) + "\n";
}

}  // namespace sg8
