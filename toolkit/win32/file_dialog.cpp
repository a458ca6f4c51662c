#include "data/catalog.h"
#include "toolkit/backend.h"
#include "toolkit/win32/native_window.h"
#include "toolkit/window_impl.h"

#include <objbase.h>
#include <shobjidl.h>

#include <cstdio>
#include <memory>

namespace sg8::backend {

namespace {

// Windows keeps each dialog's last folder, size and view under its own GUID.
constexpr GUID kOpenDialogGuid{0x760afc5e, 0xcd23, 0x4a36, {0x8d, 0x3b, 0x31, 0x9c, 0x3a, 0x98, 0x5a, 0x10}};
constexpr GUID kSaveDialogGuid{0xd32f4cb8, 0x928a, 0x4699, {0x81, 0x37, 0x09, 0xbf, 0x81, 0x74, 0x71, 0x51}};

struct Release {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComRef = std::unique_ptr<Interface, Release>;

/// The shell item of a folder, or nothing when it can't be had.
ComRef<IShellItem> folderItem(const std::string& utf8Path)
{
    if (utf8Path.empty()) return nullptr;
    // The shell parses full paths with backslashes only (Wine's crashes on a path
    // that starts with a slash): the system's own full form of it.
    const std::wstring given = win32::wide(utf8Path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return nullptr;
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    IShellItem* item = nullptr;
    if (FAILED(SHCreateItemFromParsingName(full.c_str(), nullptr, IID_PPV_ARGS(&item)))) return nullptr;
    return ComRef<IShellItem>(item);
}

/// The dialogs are COM objects: the window thread joins a single-threaded
/// apartment once, before the first one.
void enterApartment()
{
    static const bool entered = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)entered;
}

/// The toolkit window the dialog is modal to: the active one, else the newest shown.
HWND ownerWindow()
{
    HWND active = GetActiveWindow();
    if (active && win32::windowOf(active)) return active;
    const std::vector<Window*>& windows = existingWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        HWND hwnd = static_cast<win32::Win32Window&>(*(*window)->impl().native).hwnd();
        if (IsWindowVisible(hwnd)) return hwnd;
    }
    return nullptr;
}

/// Gives the dialog what the request asks. Each call is a nicety that a dialog
/// which refuses it can do without, so none of their failures stops it.
void prepare(IFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.SetClientGuid(request.save ? kSaveDialogGuid : kOpenDialogGuid);
    dialog.SetTitle(win32::wide(request.title).c_str());
    dialog.SetOkButtonLabel(win32::wide(request.save ? tr("保存") : tr("打开")).c_str());
    dialog.SetFileNameLabel(win32::wide(tr("文件名：")).c_str());

    std::vector<std::wstring> texts;
    for (const FileFilterEntry& entry : request.filter) {
        texts.push_back(win32::wide(entry.name));
        texts.push_back(win32::wide(entry.pattern));
    }
    std::vector<COMDLG_FILTERSPEC> types;
    for (std::size_t i = 0; i < texts.size(); i += 2) types.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    if (!types.empty() && SUCCEEDED(dialog.SetFileTypes(static_cast<UINT>(types.size()), types.data()))) {
        dialog.SetFileTypeIndex(1);
    }
    if (!request.defaultExtension.empty()) dialog.SetDefaultExtension(win32::wide(request.defaultExtension).c_str());

    FILEOPENDIALOGOPTIONS options = 0;
    dialog.GetOptions(&options);
    options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
    options |= request.save ? FOS_OVERWRITEPROMPT | FOS_NOREADONLYRETURN : FOS_FILEMUSTEXIST;
    dialog.SetOptions(options);

    if (const ComRef<IShellItem> saves = folderItem(request.saveFolderPlace)) dialog.AddPlace(saves.get(), FDAP_TOP);
    if (const ComRef<IShellItem> folder = folderItem(request.initialFolder)) dialog.SetFolder(folder.get());
    if (!request.initialFileName.empty()) dialog.SetFileName(win32::wide(request.initialFileName).c_str());
}

/// Says that the system's dialog could not be shown, rather than let the click do nothing.
void tellNotShown(const FileDialogRequest& request, HRESULT failure)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(failure));
    messageBox(trf("无法显示“{1}”对话框：系统的文件对话框未能打开（错误 {2}）。", {request.title, code}), MessageStyle::Ok,
               request.title, MessageIcon::Error);
}

}  // namespace

std::optional<std::string> showFileDialog(const FileDialogRequest& request)
{
    enterApartment();
    IFileDialog* made = nullptr;
    const HRESULT created = CoCreateInstance(request.save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr,
                                             CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made));
    if (FAILED(created)) {
        tellNotShown(request, created);
        return std::nullopt;
    }
    const ComRef<IFileDialog> dialog(made);
    prepare(*dialog, request);
    const HRESULT shown = dialog->Show(ownerWindow());
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    if (FAILED(shown)) {
        tellNotShown(request, shown);
        return std::nullopt;
    }
    IShellItem* result = nullptr;
    if (FAILED(dialog->GetResult(&result))) return std::nullopt;
    const ComRef<IShellItem> chosen(result);
    PWSTR path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
    std::string utf8 = win32::utf8(path);
    CoTaskMemFree(path);
    return utf8;
}

}  // namespace sg8::backend
