// Where the probe's record goes: the Windows program prints it, the stand-in's test keeps it.
#pragma once

#include <string>

void ReportProbe(const std::string& record);
