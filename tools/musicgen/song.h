// The composition: sections, parts and the order in which they play.
#pragma once

#include "xm_writer.h"

namespace musicgen {

XmModule ComposeSong();

} // namespace musicgen
