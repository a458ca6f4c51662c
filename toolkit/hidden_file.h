#pragma once

#include <filesystem>

namespace sg8 {

/// Whether the file manager hides the entry: a name starting with a dot, and on
/// Windows the hidden attribute too.
bool isHiddenFile(const std::filesystem::path& path);

}  // namespace sg8
