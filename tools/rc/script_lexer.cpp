/*
 * Turns script text into tokens on demand. Next skips whitespace and comments, then returns a
 * brace, comma, quoted string or word, each stamped with the line it began on. The lexer walks a
 * string_view with a position and a line count, so the source text must outlive it. ReadString
 * decodes strings as they are read and hands backslash sequences to ReadEscape. Faults throw
 * ScriptError with the current line.
 */
#include "script_lexer.h"

#include "script_error.h"

#include <cctype>

namespace rc {

namespace {

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Returns -1 for a character that is not hex, which ReadEscape treats as a missing digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

ScriptLexer::ScriptLexer(std::string_view source, std::string fileName)
    : source(source), fileName(std::move(fileName)) {}

void ScriptLexer::Fail(const std::string& message) const {
    throw ScriptError(fileName, line, message);
}

// Counts each newline it passes, including those inside block comments. A // comment stops before
// its newline, so the next pass counts it.
void ScriptLexer::SkipSpaceAndComments() {
    while (position < source.size()) {
        char c = source[position];
        if (c == '\n') {
            ++line;
            ++position;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++position;
        } else if (source.substr(position, 2) == "//") {
            while (position < source.size() && source[position] != '\n')
                ++position;
        } else if (source.substr(position, 2) == "/*") {
            std::size_t end = source.find("*/", position + 2);
            if (end == std::string_view::npos)
                Fail("unterminated comment");
            for (std::size_t i = position; i < end; ++i)
                line += source[i] == '\n';
            position = end + 2;
        } else {
            return;
        }
    }
}

Token ScriptLexer::Next() {
    SkipSpaceAndComments();
    if (position >= source.size())
        return {TokenKind::End, "end of file", line};
    char c = source[position];
    switch (c) {
    case '{':
        ++position;
        return {TokenKind::OpenBrace, "{", line};
    case '}':
        ++position;
        return {TokenKind::CloseBrace, "}", line};
    case ',':
        ++position;
        return {TokenKind::Comma, ",", line};
    case '"':
        return ReadString();
    case '#':
        // Fail never returns, so control does not fall into default.
        Fail("preprocessor lines are not supported");
    default:
        break;
    }
    // Any character that cannot start a word, such as ; or =, is an error.
    if (!IsWordCharacter(c))
        Fail(std::string("unexpected character '") + c + "'");
    std::size_t start = position;
    while (position < source.size() && IsWordCharacter(source[position]))
        ++position;
    return {TokenKind::Word, std::string(source.substr(start, position - start)), line};
}

// A doubled quote stands for one quote, as in the Windows resource compiler.
Token ScriptLexer::ReadString() {
    // Strings may not cross a newline, so the line cannot change while one is read.
    int startLine = line;
    std::string text;
    ++position; // opening quote
    for (;;) {
        if (position >= source.size() || source[position] == '\n')
            Fail("unterminated string");
        char c = source[position++];
        if (c == '"') {
            // Example: "say ""hi""" decodes to say "hi".
            if (position < source.size() && source[position] == '"') {
                text += '"';
                ++position;
                continue;
            }
            return {TokenKind::String, text, startLine};
        }
        text += c == '\\' ? ReadEscape() : c;
    }
}

// After a backslash: \n \r \t \a \\ \" \xHH and octal \ooo.
char ScriptLexer::ReadEscape() {
    if (position >= source.size())
        Fail("unterminated string");
    char c = source[position++];
    switch (c) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'a':
        return '\a';
    case '\\':
    case '"':
        return c;
    case 'x': {
        // Both characters must exist and be hex, so \x4 at the end of the text fails. Example:
        // \x41 gives 4*16+1 = 65.
        int high = position + 1 < source.size() ? HexValue(source[position]) : -1;
        int low = high >= 0 ? HexValue(source[position + 1]) : -1;
        if (low < 0)
            Fail("\\x needs two hexadecimal digits");
        position += 2;
        return static_cast<char>(high * 16 + low);
    }
    default:
        break;
    }
    // Reads up to three octal digits: \101 gives 1*64+0*8+1 = 65, while \400 gives 256 and is
    // refused.
    if (c >= '0' && c <= '7') {
        int value = c - '0';
        for (int digits = 1; digits < 3 && position < source.size() && source[position] >= '0' &&
                             source[position] <= '7';
             ++digits)
            value = value * 8 + (source[position++] - '0');
        if (value > 255)
            Fail("octal escape above \\377");
        return static_cast<char>(value);
    }
    // Any other character, including the digits 8 and 9, is an unknown escape.
    Fail(std::string("unknown escape \\") + c);
}

} // namespace rc
