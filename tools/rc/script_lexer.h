// Splits a resource script into words, quoted strings and punctuation, skipping comments.
#pragma once

#include <string>
#include <string_view>

namespace rc {

enum class TokenKind { Word, String, OpenBrace, CloseBrace, Comma, End };

struct Token {
    TokenKind kind;
    std::string text; // a word as written; a string with its escapes decoded
    int line;
};

class ScriptLexer {
  public:
    ScriptLexer(std::string_view source, std::string fileName);

    Token Next();
    const std::string& FileName() const { return fileName; }

  private:
    void SkipSpaceAndComments();
    Token ReadString();
    char ReadEscape();
    [[noreturn]] void Fail(const std::string& message) const;

    std::string_view source;
    std::string fileName;
    std::size_t position = 0;
    int line = 1;
};

} // namespace rc
