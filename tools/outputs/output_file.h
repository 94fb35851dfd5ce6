// Where a program's output goes, without ever losing a user's file: never over an input, never
// over an existing file unless forced, and through a temporary file beside the target that takes
// the final name only when the output is complete - and then, unless forced, only while the name
// is still free.
#pragma once

#include <string>
#include <variant>

namespace outputs {

class OutputFile {
  public:
    static constexpr const char* StandardOutput = "-";

    // Checks finalPath against the input file (none when empty) and what already lies there.
    // Regular files are written through a temporary file; devices, pipes, StandardOutput and
    // descriptors named as /dev/fd/N are written directly. Temporary files left beside finalPath
    // by runs that have ended are removed. The error carries the system's reason.
    static std::variant<OutputFile, std::string> Prepare(const std::string& finalPath,
                                                         const std::string& inputPath, bool force);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file when it was not committed.
    ~OutputFile();

    // The file to write into, and the name it takes.
    const std::string& WritePath() const { return writePath; }
    const std::string& FinalPath() const { return finalPath; }
    // Gives the written file its final name; an error with the system's reason otherwise. Unless
    // forced, a file that took the name meanwhile is kept and the output is refused.
    std::string Commit();
    // Whether a file is written through a temporary one; devices, pipes and standard output are
    // written directly.
    bool Temporary() const { return writePath != finalPath; }

  private:
    OutputFile(std::string finalPath, std::string writePath, bool force)
        : finalPath(std::move(finalPath)), writePath(std::move(writePath)), force(force) {}

    std::string finalPath;
    std::string writePath;
    bool force;
};

} // namespace outputs
