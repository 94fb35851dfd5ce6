// The module files of a corpus folder, for tests that run over all of them.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The names of the .xm files in folder, sorted.
std::vector<std::string> CorpusModules(const std::string& folder);

} // namespace testsupport
