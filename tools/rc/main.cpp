// rc: compiles a resource script into a C++ source file for the platform layer.
//   rc script.rc output.cpp [output.d]
// The optional third file receives the files the script read, as a Makefile dependency line.
#include "cpp_writer.h"
#include "resource_files.h"
#include "resource_script.h"
#include "script_error.h"

#include <fstream>
#include <iostream>

namespace {

void WriteDependencies(const std::filesystem::path& depfile, const std::string& output,
                       const rc::CompiledScript& script) {
    std::ofstream out(depfile);
    out << output << ":";
    for (const auto& path : script.filesRead)
        out << " " << std::filesystem::absolute(path).string();
    out << "\n";
    if (!out)
        throw std::runtime_error("cannot write " + depfile.string());
}

void Compile(const std::filesystem::path& scriptPath, const std::filesystem::path& outputPath,
             const std::filesystem::path& depfile) {
    auto source = rc::ReadWholeFile(scriptPath);
    if (!source)
        throw std::runtime_error("cannot read " + scriptPath.string());
    rc::CompiledScript script =
        rc::CompileScript(std::string(source->begin(), source->end()), scriptPath);
    std::ofstream out(outputPath);
    rc::WriteResourceSource(out, script, scriptPath.filename().string());
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + outputPath.string());
    if (!depfile.empty())
        WriteDependencies(depfile, outputPath.string(), script);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: rc script.rc output.cpp [output.d]\n";
        return 2;
    }
    try {
        Compile(argv[1], argv[2], argc == 4 ? argv[3] : "");
    } catch (const std::exception& error) {
        std::cerr << "rc: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
