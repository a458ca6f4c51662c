/*
 * Sets up the Qt application for the toolkit. Its font, its locale and Qt's translation of its own
 * texts follow the program's language, starting with Simplified Chinese. Also provides the Qt
 * event loop and the helpers for running work on the window thread.
 */
#include "toolkit/application.h"

#include "toolkit/backend.h"
#include "toolkit/qt/qt_controls.h"
#include "toolkit/ui_font.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QStringList>
#include <QThread>
#include <QTranslator>

namespace sg8 {

namespace {

void applyToolkitStyle(Language language)
{
    // The windows are laid out in pixels for the system's 9-point dialog font;
    // the system's own family comes last.
    static const QString systemFamily = QApplication::font().family();
    QFont font = QApplication::font();
    QStringList families;
    for (const std::string_view family : uiFontFamilies(language)) families.append(qt::toQString(family));
    families.append(systemFamily);
    font.setFamilies(families);
    // 12 pixels is 9 points at 96 dots per inch.
    font.setPixelSize(12);
    QApplication::setFont(font);
}

}  // namespace

struct Application::Impl {
    // Declared before the translator, so the translator is destroyed first, while the application
    // still exists.
    std::unique_ptr<QApplication> ownApplication;
    QTranslator qtTexts;
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>())
{
    // An existing QApplication is used as it is; one is created and owned only when none is
    // running.
    if (!QApplication::instance()) impl_->ownApplication = std::make_unique<QApplication>(argc, argv);
    useLanguage(Language::SimplifiedChinese);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/application/icon.png")));
}

Application::~Application() = default;

void Application::useLanguage(Language language)
{
    // Qt's own texts (an edit box's context menu, the file dialog's parts) and
    // its locale follow the program's language.
    applyToolkitStyle(language);
    // The previous translator is removed first, so switching never leaves two installed; for
    // English none is installed again.
    QCoreApplication::removeTranslator(&impl_->qtTexts);
    QString texts;
    switch (language) {
    case Language::SimplifiedChinese:
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
        texts = QStringLiteral("qtbase_zh_CN");
        break;
    case Language::TraditionalChinese:
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
        texts = QStringLiteral("qtbase_zh_TW");
        break;
    case Language::English:
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return;  // Qt's own texts are English
    }
    // If the translation file can't be loaded, Qt's texts stay English.
    if (impl_->qtTexts.load(texts, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&impl_->qtTexts);
    }
}

std::vector<std::string> Application::arguments() const
{
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    // Starts at 1 to leave out the program's own path.
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toUtf8().toStdString());
    return arguments;
}

int backend::runLoop() { return QApplication::exec(); }

void processEvents() { QCoreApplication::processEvents(); }

void postToWindowThread(std::function<void()> task)
{
    // Queued to the application object, the task runs on that object's thread when its event loop
    // next gets to it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

bool onWindowThread()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Before an application exists, every thread counts as the window thread.
    return !application || QThread::currentThread() == application->thread();
}

}  // namespace sg8
