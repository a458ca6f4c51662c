/*
 * Lists the desktop, documents, home and root folders in that order, each with a display name and
 * a path written with the platform's separators.
 */
#include "toolkit/backend.h"
#include "toolkit/qt/qt_controls.h"

#include <QDir>
#include <QStandardPaths>

namespace sg8::backend {

std::vector<FilePlace> filePlaces()
{
    std::vector<FilePlace> places;
    auto add = [&places](const char* name, const QString& path) {
        // An empty path means Qt knows no such place; in that case, and when the folder is missing
        // on disk, it is left out.
        if (!path.isEmpty() && QDir(path).exists()) places.push_back({name, qt::toUtf8(QDir::toNativeSeparators(path))});
    };
    add("桌面", QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    add("文档", QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    add("主文件夹", QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    add("根目录", QDir::rootPath());
    return places;
}

}  // namespace sg8::backend
