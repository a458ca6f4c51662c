#include "data/catalog.h"
#include "toolkit/backend.h"
#include "toolkit/dialog_fit.h"
#include "toolkit/qt/qt_controls.h"

#include <QApplication>
#include <QFileDialog>
#include <QLayout>
#include <QScreen>
#include <QList>
#include <QUrl>

namespace sg8::backend {

namespace {

/// An entry as Qt's filter box shows and reads it: "存档文件(*.bytes)", "所有文件 (*)".
QString qtFilter(const FileFilterEntry& entry)
{
    QString pattern = qt::toQString(entry.pattern);
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Windows' "*.*" means every file; here it would leave out names without a dot.
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    const QString name = qt::toQString(entry.name);
    if (name.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'))) return name;
    return name + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

/// The dialog no larger than the screen's free area and wholly inside it, over
/// the window it belongs to; its frame is not known before it shows, so the
/// design's frame stands for it.
void fitOnScreen(QFileDialog& dialog)
{
    QWidget* owner = dialog.parentWidget();
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QSize wanted = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
    const QPoint middle = owner ? owner->frameGeometry().center() : free.center();
    const int width = wanted.width() + kFrameWidth;
    const int height = wanted.height() + kFrameHeight;
    const Placement fitted = fitIntoArea({middle.x() - width / 2, middle.y() - height / 2, width, height},
                                         {free.left(), free.top(), free.width(), free.height()});
    const QSize client(fitted.width - kFrameWidth, fitted.height - kFrameHeight);
    if (client.width() < wanted.width() || client.height() < wanted.height()) {
        // Its parts share what room there is, below the size they would take.
        if (dialog.layout()) dialog.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        dialog.setMinimumSize(client.boundedTo(dialog.minimumSizeHint()));
    }
    dialog.resize(client);
    dialog.move(fitted.left, fitted.top);
}

}  // namespace

std::optional<std::string> showFileDialog(const FileDialogRequest& request)
{
    // The desktop's own dialog where the platform has one, else Qt's (in Chinese
    // through the translation the application loads).
    QFileDialog dialog(QApplication::activeWindow(), qt::toQString(request.title));
    QStringList filters;
    for (const FileFilterEntry& entry : request.filter) filters.append(qtFilter(entry));
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix(qt::toQString(request.defaultExtension));
    if (request.save) {
        // Qt asks before replacing a file that exists unless told not to.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setLabelText(QFileDialog::Accept, qt::toQString(request.save ? tr("保存") : tr("打开")));
    dialog.setLabelText(QFileDialog::FileName, qt::toQString(tr("文件名：")));
    if (!request.saveFolderPlace.empty()) {
        const QUrl saves = QUrl::fromLocalFile(qt::toQString(request.saveFolderPlace));
        QList<QUrl> places = dialog.sidebarUrls();
        places.removeAll(saves);
        places.prepend(saves);
        dialog.setSidebarUrls(places);
    }
    if (!request.initialFolder.empty()) dialog.setDirectory(qt::toQString(request.initialFolder));
    if (!request.initialFileName.empty()) dialog.selectFile(qt::toQString(request.initialFileName));
    fitOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return qt::toUtf8(chosen.front());
}

}  // namespace sg8::backend
