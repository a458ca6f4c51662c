#include "ui/main/start_program.h"

#include "data/catalog.h"
#include "data/file_io.h"
#include "data/language.h"
#include "data/model.h"
#include "toolkit/application.h"
#include "toolkit/fatal_report.h"
#include "toolkit/message_box.h"
#include "ui/main/main_window.h"
#include "ui/main/main_window_design.h"

namespace sg8 {

int startProgram(int argc, char** argv)
{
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
    Model model;
    initModel(model);
    MainWindow window(model);
    if (!arguments.empty()) window.loadFile(pathFromUtf8(arguments.front()));
    application.run(window.window());
    return 0;
}

}  // namespace sg8
