// The composition: sections, parts and the order in which they play.
#pragma once

#include "xmwriter/xm_writer.h"

namespace musicgen {

using xmwriter::XmModule;

XmModule ComposeSong();

} // namespace musicgen
