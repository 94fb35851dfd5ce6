/*
 * Lists the bare file names of the .xm entries directly inside a folder, without searching
 * subfolders, sorted so tests visit them in a fixed order.
 */
#include "corpus_modules.h"

#include <algorithm>
#include <filesystem>

namespace testsupport {

std::vector<std::string> CorpusModules(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".xm")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
