/*
 * Builds the list of places a file browser offers: the desktop and documents folders when the
 * shell knows them, then one entry for each drive letter in use, labelled by its kind and pointing
 * at its root. An unknown folder comes back from knownFolder as an empty string, and filePlaces
 * leaves that place out.
 */
#include "toolkit/backend.h"
#include "toolkit/win32/win32_text.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace sg8::backend {

namespace {

std::string knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::string found;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path) found = win32::utf8(path);
    // Freed whether the lookup succeeded or not; CoTaskMemFree of a null pointer does nothing.
    CoTaskMemFree(path);
    return found;
}

/// "本地磁盘 (C:)", as the Chinese Explorer names a drive by its kind.
std::string driveName(wchar_t letter, UINT kind)
{
    const std::string drive = std::string(1, static_cast<char>(letter)) + ":";
    switch (kind) {
    case DRIVE_FIXED: return "本地磁盘 (" + drive + ")";
    case DRIVE_REMOVABLE: return "可移动磁盘 (" + drive + ")";
    case DRIVE_CDROM: return "CD 驱动器 (" + drive + ")";
    case DRIVE_REMOTE: return "网络驱动器 (" + drive + ")";
    default: return drive + "\\";
    }
}

}  // namespace

std::vector<FilePlace> filePlaces()
{
    std::vector<FilePlace> places;
    if (std::string desktop = knownFolder(FOLDERID_Desktop); !desktop.empty()) places.push_back({"桌面", desktop});
    if (std::string documents = knownFolder(FOLDERID_Documents); !documents.empty()) {
        places.push_back({"文档", documents});
    }
    const DWORD drives = GetLogicalDrives();
    // Bit i of the mask stands for letter 'A' + i, so a mask of 0b101 gives A: and C:.
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const auto letter = static_cast<wchar_t>(L'A' + i);
        const wchar_t root[] = {letter, L':', L'\\', L'\0'};
        places.push_back({driveName(letter, GetDriveTypeW(root)), win32::utf8(root)});
    }
    return places;
}

}  // namespace sg8::backend
