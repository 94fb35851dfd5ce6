/*
 * Parses a resource script statement by statement into a list of resources. A ScriptParser pulls
 * tokens from ScriptLexer and reads each named file through the given FileReader. It gives BITMAP
 * and ICON resources their standard numeric types and makes one entry per STRINGTABLE id. Every
 * fault throws ScriptError with the script's file name and the line of the token at fault.
 */
#include "resource_script.h"

#include "resource_files.h"
#include "script_error.h"
#include "script_lexer.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace rc {

namespace {

const std::uint16_t bitmapType = 2;     // RT_BITMAP
const std::uint16_t stringType = 6;     // RT_STRING
const std::uint16_t iconGroupType = 14; // RT_GROUP_ICON

// Standard resource types this compiler does not build; taken as custom types they would be
// compiled into something other than what the Windows resource compiler makes of them.
const std::set<std::string> unsupportedTypes = {
    "ACCELERATORS", "CURSOR", "DIALOG",       "DIALOGEX", "FONT",        "HTML",
    "MENU",         "MENUEX", "MESSAGETABLE", "RCDATA",   "VERSIONINFO",
};

// Each character goes through unsigned char so that bytes above 127 never reach toupper as
// negative values.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A word id carries number 0 and a numeric id an empty word, so the two kinds never match each
// other; words compare without case.
bool SameId(const ResourceId& a, const ResourceId& b) {
    return a.number == b.number && UpperCase(a.word) == UpperCase(b.word);
}

class ScriptParser {
  public:
    ScriptParser(const std::string& source, const std::filesystem::path& scriptPath,
                 const FileReader& readFile)
        : lexer(source, scriptPath.filename().string()), folder(scriptPath.parent_path()),
          readFile(readFile) {}

    // Each top-level token starts a statement: the word STRINGTABLE in any case opens a table, and
    // anything else is taken as a resource name.
    CompiledScript Parse() {
        for (Token token = lexer.Next(); token.kind != TokenKind::End; token = lexer.Next()) {
            if (token.kind == TokenKind::Word && UpperCase(token.text) == "STRINGTABLE")
                ParseStringTable();
            else
                ParseFileResource(token);
        }
        return std::move(result);
    }

  private:
    [[noreturn]] void Fail(int line, const std::string& message) {
        throw ScriptError(lexer.FileName(), line, message);
    }

    // Only the first character decides, so a word like 12abc counts as a number and is then
    // refused by Number. Lexer words always have at least one character.
    bool IsNumber(const std::string& word) {
        return std::isdigit(static_cast<unsigned char>(word[0]));
    }

    // With base 0, stoul accepts decimal, 0x hex and leading-zero octal, so "0x10" gives 16 and
    // "010" gives 8. The parsed length must cover the whole text, so "0x1G" fails. "70000" parses
    // but is refused as above 65535.
    std::uint16_t Number(const Token& token) {
        std::size_t used = 0;
        unsigned long value = 0;
        try {
            value = std::stoul(token.text, &used, 0);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != token.text.size())
            Fail(token.line, "'" + token.text + "' is not a number");
        if (value > 0xFFFF)
            Fail(token.line, "'" + token.text + "' is above 65535");
        return static_cast<std::uint16_t>(value);
    }

    ResourceId Id(const Token& token) {
        if (token.kind != TokenKind::Word)
            Fail(token.line, "expected a resource name or number, found '" + token.text + "'");
        if (IsNumber(token.text))
            return {Number(token), ""};
        return {0, token.text};
    }

    Token Expect(TokenKind kind, const std::string& what) {
        Token token = lexer.Next();
        if (token.kind != kind)
            Fail(token.line, "expected " + what);
        return token;
    }

    // Checks every earlier resource with SameId, so Logo and LOGO under the same type clash.
    void Add(int line, ResourceId type, ResourceId name, std::vector<unsigned char> bytes) {
        for (const Resource& resource : result.resources)
            if (SameId(resource.type, type) && SameId(resource.name, name))
                Fail(line, "resource defined twice");
        result.resources.push_back({std::move(type), std::move(name), std::move(bytes)});
    }

    // name TYPE "file"
    void ParseFileResource(const Token& nameToken) {
        ResourceId name = Id(nameToken);
        Token typeToken = lexer.Next();
        ResourceId type = Id(typeToken);
        Token fileToken = Expect(TokenKind::String, "a quoted file name");
        std::string keyword = UpperCase(type.word);
        // A numeric type has an empty keyword, so it always passes as a custom type.
        if (unsupportedTypes.contains(keyword))
            Fail(typeToken.line, "resources of type " + keyword + " are not supported");
        std::filesystem::path path = folder / fileToken.text;
        auto file = readFile(path);
        if (!file)
            Fail(fileToken.line, "cannot read " + path.string());
        result.filesRead.push_back(path);
        std::string error;
        // Custom types keep the file's bytes unchanged. BITMAP and ICON swap in the standard type
        // number and let the helper check or convert the bytes, filling error when it refuses.
        std::optional<std::vector<unsigned char>> bytes = *file;
        if (keyword == "BITMAP") {
            type = {bitmapType, ""};
            bytes = BitmapResource(*file, error);
        } else if (keyword == "ICON") {
            type = {iconGroupType, ""};
            bytes = IconResource(*file, error);
        }
        if (!bytes)
            Fail(fileToken.line, path.string() + ": " + error);
        Add(nameToken.line, type, name, std::move(*bytes));
    }

    bool IsBlockStart(const Token& token) {
        return token.kind == TokenKind::OpenBrace ||
               (token.kind == TokenKind::Word && UpperCase(token.text) == "BEGIN");
    }

    bool IsBlockEnd(const Token& token) {
        return token.kind == TokenKind::CloseBrace ||
               (token.kind == TokenKind::Word && UpperCase(token.text) == "END");
    }

    // STRINGTABLE { id ["," ] "text" ... }
    void ParseStringTable() {
        // The block may close with } or END whichever way it opened.
        Token open = lexer.Next();
        if (!IsBlockStart(open))
            Fail(open.line, "expected { or BEGIN after STRINGTABLE");
        // End of file is checked inside the loop because IsBlockEnd does not treat it as a close.
        for (Token token = lexer.Next(); !IsBlockEnd(token); token = lexer.Next()) {
            if (token.kind == TokenKind::End)
                Fail(token.line, "STRINGTABLE is not closed");
            if (token.kind != TokenKind::Word || !IsNumber(token.text))
                Fail(token.line, "expected a string id");
            std::uint16_t id = Number(token);
            Token text = lexer.Next();
            if (text.kind == TokenKind::Comma)
                text = lexer.Next();
            if (text.kind != TokenKind::String)
                Fail(text.line, "expected a quoted string");
            // Each string becomes its own resource named by its id, with the decoded text and no
            // terminator. An id repeated, even across two tables, is refused by Add.
            Add(token.line, {stringType, ""}, {id, ""},
                std::vector<unsigned char>(text.text.begin(), text.text.end()));
        }
    }

    ScriptLexer lexer;
    std::filesystem::path folder;
    // A reference, which holds because the parser lives only inside the CompileScript call that
    // received the reader.
    const FileReader& readFile;
    CompiledScript result;
};

} // namespace

CompiledScript CompileScript(const std::string& source, const std::filesystem::path& scriptPath) {
    return CompileScript(source, scriptPath, ReadWholeFile);
}

CompiledScript CompileScript(const std::string& source, const std::filesystem::path& scriptPath,
                             const FileReader& readFile) {
    return ScriptParser(source, scriptPath, readFile).Parse();
}

} // namespace rc
