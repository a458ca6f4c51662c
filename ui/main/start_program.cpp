#include "ui/main/start_program.h"

#include "data/catalog.h"
#include "data/file_io.h"
#include "data/language.h"
#include "data/model.h"
#include "data/standard_output.h"
#include "toolkit/application.h"
#include "toolkit/fatal_report.h"
#include "toolkit/message_box.h"
#include "ui/main/editor_options.h"
#include "ui/main/main_window.h"
#include "ui/main/main_window_design.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sg8 {

namespace {

/// The answer to a command-line option: on the stream where the program was
/// started from a command line, in a message box where it has none (a windowed
/// program on Windows).
void tellOnCommandLine(const std::string& text, StandardStream stream, MessageIcon icon)
{
    if (writeStandardStream(stream, text)) return;
    // A message box's lines end in CR LF, and it needs no line end after the last.
    std::string shown;
    for (const char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    while (shown.ends_with("\r\n")) shown.resize(shown.size() - 2);
    messageBox(shown, MessageStyle::Ok, "sg8gen-editor", icon);
}

}  // namespace

int startProgram(int argc, char** argv)
{
    {
        // --help and --version answer on a terminal before the window system is
        // set up, so that they work without a display. Options are ASCII: the
        // bytes of argv are enough to find them on every system.
        std::vector<std::string> early(argv + std::min(argc, 1), argv + argc);
        std::string refused;
        setLanguage(chooseLanguage(takeLanguageOption(early, refused)));
        const EditorOptions options = parseEditorOptions(early);
        if (options.action == EditorOptions::Action::Help && writeStandardStream(StandardStream::Out, editorUsageText())) {
            return 0;
        }
        if (options.action == EditorOptions::Action::Version &&
            writeStandardStream(StandardStream::Out, editorVersionText())) {
            return 0;
        }
    }
    Application application(argc, argv);
    installFatalReport();
    // The language comes before the first text is made.
    std::vector<std::string> arguments = application.arguments();
    std::string refusedLanguage;
    setLanguage(chooseLanguage(takeLanguageOption(arguments, refusedLanguage)));
    application.useLanguage(currentLanguage());
    if (!refusedLanguage.empty())
        messageBox(trf("--lang 只能是 zh-CN、zh-TW 或 en，不能是“{1}”。", {refusedLanguage}), MessageStyle::Ok,
                   tr(kMainWindowCaption), MessageIcon::Warning);
    // The window system has taken its own options out of the arguments by now.
    const EditorOptions options = parseEditorOptions(arguments);
    switch (options.action) {
    case EditorOptions::Action::Help:
        tellOnCommandLine(editorUsageText(), StandardStream::Out, MessageIcon::Information);
        return 0;
    case EditorOptions::Action::Version:
        tellOnCommandLine(editorVersionText(), StandardStream::Out, MessageIcon::Information);
        return 0;
    case EditorOptions::Action::UsageError:
        tellOnCommandLine(unknownOptionText(options.refused), StandardStream::Err, MessageIcon::Warning);
        return 2;
    case EditorOptions::Action::Run: break;
    }
    Model model;
    initModel(model);
    MainWindow window(model);
    if (options.file) window.loadFile(pathFromUtf8(*options.file));
    application.run(window.window());
    return 0;
}

}  // namespace sg8
