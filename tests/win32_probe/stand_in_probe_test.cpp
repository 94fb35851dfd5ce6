// The stand-in answers the intro's platform calls as Windows does, as far as the intro can tell:
// the probe's record on the stand-in is the one taken under Wine, but for the messages a window
// procedure like the intro's hands to DefWindowProcA untouched, which the stand-in does not send.
#include "platform/headless.h"
#include "probe_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string reported;

std::string WindowsRecord() {
    std::ifstream file(WINDOWS_RECORD);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The record with only the messages the intro's window procedure acts on in its "received"
// lines, and those lines left out when none is left.
std::string MessagesTheIntroSees(const std::string& record) {
    const std::set<std::string> seen = {"WM_CREATE", "WM_PAINT", "WM_DESTROY", "WM_KEYDOWN"};
    const std::string received = "  received:";
    std::istringstream lines(record);
    std::ostringstream kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(received, 0) != 0) {
            kept << line << '\n';
            continue;
        }
        std::istringstream names(line.substr(received.size()));
        std::string keptNames;
        for (std::string name; names >> name;)
            if (seen.contains(name))
                keptNames += ' ' + name;
        if (!keptNames.empty())
            kept << received << keptNames << '\n';
    }
    return kept.str();
}

TEST(StandInProbe, RecordIsTheOneTakenUnderWine) {
    const std::string expected = WindowsRecord();
    ASSERT_FALSE(expected.empty()) << "cannot read " << WINDOWS_RECORD;
    ASSERT_EQ(platform::RunWinMainHeadless(), 0);
    EXPECT_EQ(MessagesTheIntroSees(reported), MessagesTheIntroSees(expected));
}

} // namespace

void ReportProbe(const std::string& record) {
    reported = record;
}
