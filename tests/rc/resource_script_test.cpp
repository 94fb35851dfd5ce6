/*
 * Tests the resource-script compiler through its library calls and through the rc program itself.
 * Each test gets a fresh temporary folder holding small sample files. Scripts are compiled with
 * rc::CompileScript as though they sat at folder/test.rc, so the files they name are found in that
 * folder and fault messages begin with "test.rc:". The tests check the resulting resources, the
 * rc::ScriptError messages for bad scripts, and the C++ source that rc::WriteResourceSource emits.
 * A last test runs the compiler as a child process and checks its exit status.
 */
#include "cpp_writer.h"
#include "resource_script.h"
#include "script_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

// A folder of its own per test, with the files a script may list.
class ResourceScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the current test, so no two tests share files; TearDown
        // removes it with everything inside.
        folder = fs::temp_directory_path() /
                 ("rc_test_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
        // A 14-byte file header ('B', 'M', then twelve zeros) followed by the bytes 1 to 40,
        // making 54 bytes; the compiler drops the header, leaving 40 bytes that start with 1.
        Bytes bitmap = {'B', 'M'};
        bitmap.resize(14, 0);
        for (unsigned char b = 1; b <= 40; ++b)
            bitmap.push_back(b); // stands for the info header and the pixels
        Write("ball.bmp", bitmap);
        // A 6-byte header padded with 7s to 22 bytes; an ICON keeps the whole file, so 22 bytes
        // come back.
        Bytes icon = {0, 0, 1, 0, 1, 0};
        icon.resize(6 + 16, 7);
        Write("icon.ico", icon);
        Write("song.xm", {'X', 'M', 0, 1});
        // notes.txt lacks the 'B', 'M' start, so naming it as a BITMAP is a fault.
        Write("notes.txt", {'n', 'o'});
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    rc::CompiledScript Compile(const std::string& source) {
        return rc::CompileScript(source, folder / "test.rc");
    }

    // The message of the fault the script has, or "" when it compiles.
    std::string FaultOf(const std::string& source) {
        try {
            // Only rc::ScriptError is caught; any other exception escapes and fails the test.
            Compile(source);
        } catch (const rc::ScriptError& error) {
            return error.what();
        }
        return "";
    }

    fs::path folder;
};

TEST_F(ResourceScriptTest, CompilesEveryKindOfLine) {
    auto script = Compile(R"(// the intro's script
101 BITMAP "ball.bmp"   /* a block
                           comment */
108 ICON "icon.ico"
TRACK XM "song.xm"
0x10 Notes "notes.txt"
STRINGTABLE
{
    1 "hello"
    2, "world"
})");
    const auto& resources = script.resources;
    // Four file lines plus two strings give six resources, because the string table yields one
    // resource per string; filesRead counts only the four files.
    ASSERT_EQ(resources.size(), 6u);
    EXPECT_EQ(resources[0].type.number, 2);
    EXPECT_EQ(resources[0].name.number, 101);
    ASSERT_EQ(resources[0].bytes.size(), 40u) << "the 14-byte file header is dropped";
    EXPECT_EQ(resources[0].bytes[0], 1);
    EXPECT_EQ(resources[1].type.number, 14);
    EXPECT_EQ(resources[1].bytes.size(), 22u) << "the icon file is kept whole";
    // Names and types that are not numbers are kept as words, exactly as written.
    EXPECT_EQ(resources[2].type.word, "XM");
    EXPECT_EQ(resources[2].name.word, "TRACK");
    EXPECT_EQ(resources[2].bytes, (Bytes{'X', 'M', 0, 1}));
    // 0x10 is read as hexadecimal, giving 16.
    EXPECT_EQ(resources[3].name.number, 16);
    EXPECT_EQ(resources[3].type.word, "Notes");
    EXPECT_EQ(resources[4].type.number, 6);
    EXPECT_EQ(resources[4].name.number, 1);
    EXPECT_EQ(resources[4].bytes, (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(resources[5].name.number, 2);
    EXPECT_EQ(script.filesRead.size(), 4u);
}

TEST_F(ResourceScriptTest, DecodesStringEscapes) {
    struct Case {
        const char* written;
        std::string meant;
    };
    // Doubled quotes and backslash escapes both give a quote, and \x41 (hex) and \101 (octal) both
    // give 'A'. The \0 is kept inside the bytes, so the expected string is built with an explicit
    // length of 3.
    const Case cases[] = {
        {R"("a\tb\nc\r")", "a\tb\nc\r"},
        {R"("say ""hi""")", "say \"hi\""},
        {R"("back\\slash \"q\"")", "back\\slash \"q\""},
        {R"("\x41\101\0")", std::string("AA\0", 3)},
        {R"("")", ""},
    };
    for (const Case& c : cases) {
        // BEGIN and END are accepted in place of braces.
        auto script = Compile(std::string("STRINGTABLE BEGIN 1 ") + c.written + " END");
        ASSERT_EQ(script.resources.size(), 1u) << c.written;
        EXPECT_EQ(std::string(script.resources[0].bytes.begin(), script.resources[0].bytes.end()),
                  c.meant)
            << c.written;
    }
}

TEST_F(ResourceScriptTest, FaultsNameTheFileAndLine) {
    struct Case {
        const char* source;
        const char* fault;
    };
    // Each fault is matched as a substring, so the same source can be checked once for its
    // "file:line" prefix and once for its message. The lines "1 XM" and "1 xm" count as a
    // duplicate, so type words are compared without regard to case.
    const Case cases[] = {
        {"\n101 BITMAP \"missing.bmp\"", "test.rc:2: cannot read"},
        {"101 BITMAP \"notes.txt\"", "test.rc:1: " /* path */},
        {"101 ICON \"ball.bmp\"", "not an icon file"},
        {"101 BITMAP \"notes.txt\"", "not a BMP file"},
        {"1 XM \"song.xm\"\n\n1 xm \"song.xm\"", "test.rc:3: resource defined twice"},
        {"STRINGTABLE { 1 \"a\"\n 1 \"b\" }", "test.rc:2: resource defined twice"},
        {"STRINGTABLE {\n 1 \"open", "test.rc:2: unterminated string"},
        {"STRINGTABLE { 1 \"\\q\" }", "unknown escape \\q"},
        {"STRINGTABLE { 1 \"\\x4\" }", "\\x needs two hexadecimal digits"},
        {"STRINGTABLE { 1 \"text\"\n", "test.rc:2: STRINGTABLE is not closed"},
        {"STRINGTABLE { TITLE \"text\" }", "expected a string id"},
        {"STRINGTABLE 1 \"text\"", "expected { or BEGIN"},
        {"70000 XM \"song.xm\"", "'70000' is above 65535"},
        {"12ab XM \"song.xm\"", "'12ab' is not a number"},
        {"1 XM song.xm", "expected a quoted file name"},
        {"1 MENU \"notes.txt\"", "resources of type MENU are not supported"},
        {"#include \"resource.h\"", "test.rc:1: preprocessor lines are not supported"},
        {"1 XM \"song.xm\" /* open", "unterminated comment"},
        {"1 XM \"song.xm\"\n@", "test.rc:2: unexpected character '@'"},
        {"1", "found 'end of file'"},
    };
    // FaultOf runs a second time only to print the message when the check fails; a source that
    // compiles gives "", which never contains the fault.
    for (const Case& c : cases)
        EXPECT_NE(FaultOf(c.source).find(c.fault), std::string::npos)
            << c.source << " gave: " << FaultOf(c.source);
}

TEST_F(ResourceScriptTest, WritesARegistrationOfEveryResource) {
    // The empty string entry makes a resource with zero bytes.
    auto script = Compile("TRACK XM \"song.xm\"\nSTRINGTABLE { 5 \"\" }");
    std::ostringstream out;
    rc::WriteResourceSource(out, script, "test.rc");
    std::string source = out.str();
    // Each emitted entry is {type}, {name}, data array, byte count. Words appear as {0, "text"}
    // and numbers as {n, nullptr}, and the arrays are numbered resource0, resource1, … in script
    // order.
    EXPECT_NE(source.find("{{0, \"XM\"}, {0, \"TRACK\"}, resource0, 4}"), std::string::npos)
        << source;
    EXPECT_NE(source.find("{{6, nullptr}, {5, nullptr}, resource1, 0}"), std::string::npos)
        << source;
    EXPECT_NE(source.find("platform::SetModuleResources(resources, std::size(resources))"),
              std::string::npos);
}

TEST_F(ResourceScriptTest, TheCompilerExitsWithAnErrorOnABadScript) {
    // The second line names a file that does not exist, so the fault is reported at bad.rc:2.
    std::ofstream(folder / "bad.rc") << "101 BITMAP \"ball.bmp\"\n102 BITMAP \"nowhere.bmp\"\n";
    // The compiler's standard error goes to errors.txt so its message can be read back.
    std::string command = std::string(RC_PATH) + " " + (folder / "bad.rc").string() + " " +
                          (folder / "out.cpp").string() + " 2>" + (folder / "errors.txt").string();
    int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    std::stringstream errors;
    errors << std::ifstream(folder / "errors.txt").rdbuf();
    EXPECT_NE(errors.str().find("bad.rc:2: cannot read"), std::string::npos) << errors.str();
}

} // namespace
