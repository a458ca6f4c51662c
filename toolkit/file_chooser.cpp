/*
 * Runs a self-drawn open and save dialog over one Window. The constructor binds the buttons,
 * lists, boxes and keys to member handlers and fills the filter and place lists. open() fills in
 * the name, shows the window and lists the starting folder. Each move to a folder goes through
 * goTo, which lists the folder with the picked filter's pattern and, only when that succeeds,
 * replaces folder_, entries_ and the list view's rows; the rows' cells are read lazily from
 * entries_. accept() turns the typed name into a full path, checks it for the mode and sets
 * result_ just before closing.
 */
#include "toolkit/file_chooser.h"

#include "data/file_io.h"
#include "data/save_folder.h"
#include "toolkit/backend.h"
#include "toolkit/file_chooser_design.h"
#include "toolkit/message_box.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace sg8 {

namespace {

// These must match the control names in fileChooserDesign.
constexpr std::string_view kFolderBox = "编辑框_文件夹";
constexpr std::string_view kList = "列表_文件";
constexpr std::string_view kNameBox = "编辑框_文件名";
constexpr std::string_view kPlaces = "列表_位置";
constexpr std::string_view kFilter = "列表_文件类型";

/// The folder as the chooser shows it: absolute, without "." or "..", and
/// without a trailing separator except at the root.
std::filesystem::path tidyFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    // When absolute fails, the folder is only normalised as given, so a relative path can stay
    // relative.
    std::filesystem::path tidy = std::filesystem::absolute(folder, error).lexically_normal();
    if (error) tidy = folder.lexically_normal();
    // lexically_normal keeps a trailing separator as an empty filename, so "/a/b/" becomes "/a/b";
    // a bare root such as "/" has no relative path and stays as it is.
    if (!tidy.has_filename() && tidy.has_relative_path()) tidy = tidy.parent_path();
    return tidy;
}

/// Whether the folder is the game's save folder itself, not the home folder
/// gameSaveFolder() falls back to when the game isn't there.
bool isGameSaveFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path inProfile = saveFolderInProfile();
    // Compares path elements, not text, so the profile's save subpath must be the folder's last
    // elements: an ending of a/b matches /home/u/a/b but not /home/u/xa/b.
    const std::vector<std::filesystem::path> ending(inProfile.begin(), inProfile.end());
    std::vector<std::filesystem::path> parts(folder.begin(), folder.end());
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    // A shorter folder can't end with the subpath, and this check also keeps the iterator
    // subtraction below in range.
    if (parts.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), parts.end() - static_cast<std::ptrdiff_t>(ending.size()));
}

std::string trimmed(std::string text)
{
    // Only spaces and tabs are trimmed: "  a b\t" gives "a b", and text that is all blanks gives
    // an empty string.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

// request_ is declared before window_, so it has already been moved in when fileChooserDesign
// reads its title.
FileChooser::FileChooser(FileChooserRequest request)
    : request_(std::move(request)), window_(fileChooserDesign(request_.title, request_.save))
{
    // The handlers capture this, so the chooser must stay at one address while its window can fire
    // events.
    window_.bind("按钮_确定", ControlEvent::Clicked, [this] { accept(); });
    window_.bind("按钮_取消", ControlEvent::Clicked, [this] { window_.close(); });
    window_.bind("按钮_向上", ControlEvent::Clicked, [this] { goUp(); });
    window_.bind(kList, ControlEvent::DoubleClicked, [this] { openSelectedRow(); });
    // Picking a row fills the name box only for a file; a folder is entered by double-click, Enter
    // or the OK button.
    window_.bind(kList, ControlEvent::SelectionChanged, [this] { takeSelectedName(); });
    // Changing the filter lists the current folder again with the new pattern.
    window_.bind(kFilter, ControlEvent::SelectionChanged, [this] { refresh(); });
    window_.bind(kPlaces, ControlEvent::SelectionChanged, [this] { goToPickedPlace(); });
    window_.bindKey(kList, "Enter", [this] { openSelectedRow(); return true; });
    window_.bindKey(kList, "Backspace", [this] { goUp(); return true; });
    window_.bindKey(kNameBox, "Enter", [this] { accept(); return true; });
    window_.bindKey(kFolderBox, "Enter", [this] { goToTypedFolder(); return true; });
    window_.bindKey("Escape", [this] { window_.close(); return true; });

    ComboBox filter = window_.comboBox(kFilter);
    for (const FileFilterEntry& entry : request_.filter) filter.addItem(entry.name);
    // pattern() reads this pick; any pick outside request_.filter makes it use "*.*".
    filter.setSelection(0);

    const std::filesystem::path saves = gameSaveFolder();
    std::error_code error;
    // The save folder is offered first, and only when gameSaveFolder() gave the real save folder
    // and it exists as a directory.
    if (isGameSaveFolder(saves) && std::filesystem::is_directory(saves, error)) {
        places_.emplace_back("游戏存档文件夹", pathToUtf8(saves));
    }
    for (backend::FilePlace& place : backend::filePlaces()) {
        places_.emplace_back(std::move(place.name), std::move(place.path));
    }
    ComboBox places = window_.comboBox(kPlaces);
    for (const auto& place : places_) places.addItem(place.first);
    // Nothing is picked, so picking any place, the first included, is a change of selection.
    places.setSelection(-1);
}

void FileChooser::open(std::function<void()> whenClosed)
{
    std::filesystem::path folder;
    std::string name;
    std::error_code error;
    // A full initial name supplies the name box and, if its parent folder exists, the start
    // folder; initialFolder and then the current folder are the fallbacks.
    if (!request_.initialFileName.empty()) {
        const std::filesystem::path initial = pathFromUtf8(request_.initialFileName);
        if (initial.has_parent_path() && std::filesystem::is_directory(initial.parent_path(), error)) {
            folder = initial.parent_path();
        }
        name = pathToUtf8(initial.filename());
    }
    if (folder.empty() && !request_.initialFolder.empty()) folder = pathFromUtf8(request_.initialFolder);
    if (folder.empty()) folder = std::filesystem::current_path(error);
    window_.editBox(kNameBox).setText(name);
    // showModal doesn't block, so the folder is listed into a window that is already showing; an
    // empty whenClosed is replaced by a no-op.
    window_.showModal(whenClosed ? std::move(whenClosed) : [] {});
    if (goTo(folder)) {
        // There is no break, so if several rows share the name, the last one ends up selected.
        for (std::size_t row = 0; row < entries_.size(); ++row) {
            if (!entries_[row].folder && entries_[row].name == name) {
                window_.listView(kList).selectRow(static_cast<int>(row));
            }
        }
    } else {
        // The folder stays shown, so that the user sees which one failed.
        folder_ = tidyFolder(folder);
        // folder_ is set despite the failure, so refresh, Up and relative names still work from
        // the folder that failed.
        window_.editBox(kFolderBox).setText(pathToUtf8(folder_));
    }
    window_.focus(kNameBox);
}

bool FileChooser::goTo(const std::filesystem::path& folder)
{
    const std::filesystem::path tidy = tidyFolder(folder);
    FolderListing listing = listFolder(tidy, pattern());
    if (!listing.error.empty()) {
        messageBox("无法打开文件夹“" + pathToUtf8(tidy) + "”：" + listing.error, MessageStyle::Ok, request_.title,
                   MessageIcon::Error);
        return false;
    }
    // folder_ and entries_ change together, and only after a successful listing.
    folder_ = tidy;
    entries_ = std::move(listing.entries);
    window_.editBox(kFolderBox).setText(pathToUtf8(folder_));
    // Cells are read lazily through this lambda, so entries_ must match the row count until the
    // next setRows; an out-of-range row gets four empty cells, one per column.
    window_.listView(kList).setRows(static_cast<int>(entries_.size()), [this](int row) {
        if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return ListView::Row(4);
        return fileRowTexts(entries_[static_cast<std::size_t>(row)]);
    });
    return true;
}

void FileChooser::refresh()
{
    // Does nothing until a folder has been set; otherwise it lists folder_ again in place.
    if (!folder_.empty()) goTo(folder_);
}

void FileChooser::goUp()
{
    if (folder_.empty()) return;
    const std::filesystem::path parent = folder_.parent_path();
    // At a root, parent_path returns the path itself, and a bare name has an empty parent; both
    // cases stop here.
    if (parent == folder_ || parent.empty()) return;
    // Taken before goTo replaces folder_.
    const std::string left = pathToUtf8(folder_.filename());
    if (!goTo(parent)) return;
    // The folder just left stays picked, as the file managers do.
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        // Only folder rows match, so a file with the same name is not picked.
        if (entries_[row].folder && entries_[row].name == left) {
            window_.listView(kList).selectRow(static_cast<int>(row));
            break;
        }
    }
}

void FileChooser::goToTypedFolder()
{
    const std::string typed = trimmed(window_.editBox(kFolderBox).text());
    if (typed.empty()) return;
    std::filesystem::path folder = pathFromUtf8(typed);
    // A relative folder is resolved against the current one: ".." typed in /a/b gives /a/b/..,
    // which goTo tidies to /a.
    if (folder.is_relative()) folder = folder_ / folder;
    std::error_code error;
    // Checked here so that a mistyped folder gets its own message, while the shown list and the
    // typed text stay as they are.
    if (!std::filesystem::is_directory(folder, error)) {
        messageBox("找不到文件夹“" + typed + "”。", MessageStyle::Ok, request_.title, MessageIcon::Error);
        return;
    }
    goTo(folder);
}

void FileChooser::goToPickedPlace()
{
    const int picked = window_.comboBox(kPlaces).selection();
    // Rejects the -1 of no pick and any index past places_.
    if (picked < 0 || static_cast<std::size_t>(picked) >= places_.size()) return;
    goTo(pathFromUtf8(places_[static_cast<std::size_t>(picked)].second));
}

std::optional<FileEntry> FileChooser::selectedEntry() const
{
    const int row = window_.listView(kList).selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return std::nullopt;
    return entries_[static_cast<std::size_t>(row)];
}

void FileChooser::openSelectedRow()
{
    // A copy: going into a folder lists it anew.
    const std::optional<FileEntry> entry = selectedEntry();
    if (!entry) return;
    if (entry->folder) {
        goTo(folder_ / pathFromUtf8(entry->name));
        return;
    }
    window_.editBox(kNameBox).setText(entry->name);
    // Goes through the same checks as the OK button, so a save still asks before it replaces a
    // file.
    accept();
}

void FileChooser::takeSelectedName()
{
    const std::optional<FileEntry> entry = selectedEntry();
    if (entry && !entry->folder) window_.editBox(kNameBox).setText(entry->name);
}

void FileChooser::accept()
{
    const std::string typed = trimmed(window_.editBox(kNameBox).text());
    if (typed.empty()) return;
    std::filesystem::path path = pathFromUtf8(typed);
    // A relative name is joined to folder_, so "sub/../a.txt" normalises to "a.txt" in the current
    // folder.
    if (path.is_relative()) path = folder_ / path;
    path = path.lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        // A typed folder is entered rather than chosen, and the name box is emptied only if that
        // folder could be listed.
        if (goTo(path)) window_.editBox(kNameBox).setText("");
        return;
    }
    // An open needs an existing regular file; a save adds the extension, needs an existing parent
    // folder and asks before replacing.
    if (!request_.save) {
        if (!std::filesystem::is_regular_file(path, error)) {
            messageBox("找不到文件“" + typed + "”。请检查文件名后重试。", MessageStyle::Ok, request_.title,
                       MessageIcon::Warning);
            return;
        }
    } else {
        // With extension "sav", the name "game" becomes "game.sav", while "game.bak" keeps its own
        // extension.
        if (!path.has_extension() && !request_.extension.empty()) path += pathFromUtf8("." + request_.extension);
        if (!std::filesystem::is_directory(path.parent_path(), error)) {
            messageBox("找不到文件夹“" + pathToUtf8(path.parent_path()) + "”。", MessageStyle::Ok, request_.title,
                       MessageIcon::Warning);
            return;
        }
        // Any existing path prompts the question, and any answer other than Yes keeps the chooser
        // open.
        if (std::filesystem::exists(path, error)) {
            const std::string question = "“" + pathToUtf8(path.filename()) + "”已存在。要替换它吗？";
            if (messageBox(question, MessageStyle::YesNo, request_.title, MessageIcon::Warning) != MessageResult::Yes) {
                return;
            }
        }
    }
    // result_ is set only here, so every other way of closing leaves it empty.
    result_ = pathToUtf8(path);
    window_.close();
}

std::string FileChooser::pattern() const
{
    const int picked = window_.comboBox(kFilter).selection();
    // No pick, or a pick past the filter entries, lists every file.
    if (picked < 0 || static_cast<std::size_t>(picked) >= request_.filter.size()) return "*.*";
    return request_.filter[static_cast<std::size_t>(picked)].pattern;
}

}  // namespace sg8
