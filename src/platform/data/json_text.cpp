/*
 * Turns the bytes of a data file into a JSON tree and turns parse failures into messages with a
 * place in the text. Both parseJsonText overloads go through parseLocated, which scans the nesting
 * depth first and then runs the library's parser into LocatingSax, whose recorded position and
 * message become the error. readTextFile stands apart: it fetches the bytes that callers then hand
 * to the parser.
 */
#include "platform/data/json_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gloam {
namespace {

std::string lineAndColumn(std::string_view text, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens one level too many, or npos. Strings are skipped,
// so brackets inside them do not count.
std::size_t tooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return i;
        } else if (c == ']' || c == '}') {
            // A stray closing bracket may take this below zero; the parser stops at that bracket
            // afterwards.
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's tree builder, with its failures recorded instead of thrown.
template <class BasicJson>
struct LocatingSax : nlohmann::detail::json_sax_dom_parser<BasicJson> {
    using nlohmann::detail::json_sax_dom_parser<BasicJson>::json_sax_dom_parser;
    std::size_t position = 0;
    std::string token;
    std::string what;
    bool overflow = false;

    bool parse_error(std::size_t at, const std::string& lastToken, const nlohmann::detail::exception& e)
    {
        position = at;
        token = lastToken;
        what = e.what();
        // 406 is the library's id for a number that overflows.
        overflow = e.id == 406;
        return false;
    }
};

template <class BasicJson>
bool parseLocated(std::string_view text, BasicJson& out, std::string& error)
{
    if (std::size_t deep = tooDeep(text); deep != std::string_view::npos) {
        error = lineAndColumn(text, deep) + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    // Parsed into a local tree, so that `out` keeps its old value when the text is refused.
    BasicJson result;
    LocatingSax<BasicJson> sax(result, false);
    bool ok = false;
    try {
        ok = BasicJson::sax_parse(text, &sax);
    } catch (const nlohmann::detail::exception& e) {
        sax.what = e.what();
    }
    if (ok) {
        out = std::move(result);
        return true;
    }
    // For [1e999] the position is 6 and the token has 5 characters, so the start is 1 and the
    // message says column 2.
    if (sax.overflow) {
        // The position is just past the number; point at its first character.
        std::size_t start = sax.position > sax.token.size() ? sax.position - sax.token.size() : 0;
        error = lineAndColumn(text, start) + ": the number " + sax.token + " is too large";
        return false;
    }
    // "parse error at line 1, column 7: syntax error ..." -> the part after the place.
    std::size_t cut = sax.what.find("syntax error");
    std::string message = cut == std::string::npos ? sax.what : sax.what.substr(cut);
    error = lineAndColumn(text, sax.position > 0 ? sax.position - 1 : 0) + ": " + message;
    return false;
}

} // namespace

bool parseJsonText(std::string_view text, nlohmann::ordered_json& out, std::string& error)
{
    return parseLocated(text, out, error);
}

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error)
{
    return parseLocated(text, out, error);
}

bool readTextFile(const std::string& path, std::string& text, std::string& error)
{
    std::error_code ec;
    // Asked first because some systems open a folder as a stream and fail only on reading.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder, not a file";
        return false;
    }
    // Cleared so that a failure left by an earlier call is not reported as this one's.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot be read: ") + (errno ? std::strerror(errno) : "unknown error");
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    text = std::move(s).str();
    return true;
}

} // namespace gloam
