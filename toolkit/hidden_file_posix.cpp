/*
 * Treats only a leading dot in the last path component as hidden.
 */
#include "toolkit/hidden_file.h"

namespace sg8 {

bool isHiddenFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

}  // namespace sg8
