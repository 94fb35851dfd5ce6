// The XM writer lives with the tools, which use it too; tests name it as test support.
#pragma once

#include "xmwriter/xm_writer.h"

namespace testsupport {
using namespace xmwriter;
} // namespace testsupport
