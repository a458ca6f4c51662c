#include "toolkit/file_dialog.h"

#include "data/file_io.h"
#include "data/save_folder.h"
#include "toolkit/backend.h"
#include "toolkit/focus_return.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>

namespace sg8 {

namespace {

struct Hooks {
    bool answeredByTests = false;
    std::deque<std::optional<std::string>> answers;
    std::optional<ShownFileDialog> last;
};

Hooks& hooks()
{
    static Hooks instance;
    return instance;
}

/// Whether the folder is the game's save folder itself, not the home folder
/// gameSaveFolder() falls back to when the game isn't there.
bool isGameSaveFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path inProfile = saveFolderInProfile();
    const std::vector<std::filesystem::path> ending(inProfile.begin(), inProfile.end());
    std::vector<std::filesystem::path> parts(folder.begin(), folder.end());
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    if (parts.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), parts.end() - static_cast<std::ptrdiff_t>(ending.size()));
}

/// The game's save folder when it exists, else nothing.
std::string saveFolderPlace()
{
    const std::filesystem::path saves = gameSaveFolder();
    std::error_code error;
    if (!isGameSaveFolder(saves) || !std::filesystem::is_directory(saves, error)) return {};
    return pathToUtf8(saves);
}

/// The test's answer in place of the user's: nothing for Cancel, and nothing for
/// a path the system's dialog would not let through (an open needs a file, a save
/// a folder to write into).
std::optional<std::string> testAnswer(bool save)
{
    Hooks& state = hooks();
    if (state.answers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(state.answers.front());
    state.answers.pop_front();
    if (!answer) return std::nullopt;
    const std::filesystem::path path = pathFromUtf8(*answer);
    std::error_code error;
    if (!save && !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    if (save && !std::filesystem::is_directory(std::filesystem::absolute(path, error).parent_path(), error)) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace

std::vector<FileFilterEntry> parseFileFilter(std::string_view filter)
{
    std::vector<FileFilterEntry> entries;
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t bar = filter.find('|');
        parts.emplace_back(filter.substr(0, bar));
        if (bar == std::string_view::npos) break;
        filter.remove_prefix(bar + 1);
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) entries.push_back({parts[i], parts[i + 1]});
    return entries;
}

std::string extensionOf(std::string_view defaultExtension)
{
    while (!defaultExtension.empty() && (defaultExtension.front() == '*' || defaultExtension.front() == '.')) {
        defaultExtension.remove_prefix(1);
    }
    return std::string(defaultExtension);
}

bool FileDialog::show()
{
    backend::FileDialogRequest request{std::string(design_.title), parseFileFilter(design_.filter),
                                       extensionOf(design_.defaultExtension), initialFolder_, std::string(),
                                       saveFolderPlace(), mode_ == Mode::Save};
    // A full path (the open file) opens its own folder. A save offers the file's
    // name to keep or change; an open starts with an empty name, so that what the
    // user types is the whole name.
    const std::filesystem::path initial = pathFromUtf8(fileName_);
    std::error_code error;
    if (initial.has_parent_path() && std::filesystem::is_directory(initial.parent_path(), error)) {
        request.initialFolder = pathToUtf8(initial.parent_path());
    }
    request.initialFileName = mode_ == Mode::Save ? pathToUtf8(initial.filename()) : std::string();

    Hooks& state = hooks();
    state.last = ShownFileDialog{request.title,           request.filter,          request.defaultExtension,
                                 request.initialFolder,   request.initialFileName, request.saveFolderPlace,
                                 request.save};
    std::optional<std::string> answer;
    if (state.answeredByTests) {
        answer = testAnswer(request.save);
    } else {
        const FocusReturn focus;
        answer = backend::showFileDialog(request);
        focus.restore();
    }
    if (!answer) return false;
    const std::filesystem::path chosen = pathFromUtf8(*answer);
    const std::filesystem::path full = std::filesystem::absolute(chosen, error);
    fileName_ = pathToUtf8(error ? chosen : full);
    return true;
}

void setNextFileName(std::optional<std::string> utf8Path)
{
    hooks().answeredByTests = true;
    hooks().answers.push_back(std::move(utf8Path));
}

std::size_t dropUnusedFileNames() { return std::exchange(hooks().answers, {}).size(); }

std::optional<ShownFileDialog> lastFileDialog() { return hooks().last; }

}  // namespace sg8
