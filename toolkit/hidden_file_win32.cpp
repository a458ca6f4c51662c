/*
 * Hides names starting with a dot, and entries whose attributes carry the hidden flag.
 */
#include "toolkit/hidden_file.h"

#include <windows.h>

namespace sg8 {

bool isHiddenFile(const std::filesystem::path& path)
{
    const std::wstring name = path.filename().wstring();
    if (!name.empty() && name.front() == L'.') return true;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // An entry whose attributes can't be read counts as shown.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace sg8
