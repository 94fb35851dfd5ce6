// Where a render goes, without ever losing a user's file: never over an input, never over an
// existing file unless forced, and through a temporary file beside the target that takes the
// final name only when the render is complete.
#pragma once

#include <string>
#include <variant>

namespace xmplay {

class OutputFile {
  public:
    // Checks finalPath against the input file and what already lies there. Regular files are
    // written through a temporary file; devices and pipes are written directly. The error
    // carries the system's reason.
    static std::variant<OutputFile, std::string> Prepare(const std::string& finalPath,
                                                         const std::string& inputPath, bool force);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file when it was not committed.
    ~OutputFile();

    // The file to write the render into.
    const std::string& WritePath() const { return writePath; }
    // Gives the written file its final name; an error with the system's reason otherwise.
    std::string Commit();
    // Whether a file is written through a temporary one; devices, pipes and standard output are
    // written directly.
    bool Temporary() const { return writePath != finalPath; }

  private:
    OutputFile(std::string finalPath, std::string writePath)
        : finalPath(std::move(finalPath)), writePath(std::move(writePath)) {}

    std::string finalPath;
    std::string writePath;
};

} // namespace xmplay
