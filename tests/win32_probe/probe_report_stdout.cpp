#include "probe_report.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

// Bytes as they are: the record is compared with a file that has Unix line ends.
void ReportProbe(const std::string& record) {
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(record.data(), 1, record.size(), stdout);
    std::fflush(stdout);
}
