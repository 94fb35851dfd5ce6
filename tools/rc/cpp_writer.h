// Writes compiled resources as a C++ source file that registers them with the platform layer
// when the program starts.
#pragma once

#include "resource_script.h"

#include <ostream>
#include <string>

namespace rc {

void WriteResourceSource(std::ostream& out, const CompiledScript& script,
                         const std::string& scriptName);

} // namespace rc
