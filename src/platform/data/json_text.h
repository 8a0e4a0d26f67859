#pragma once
// JSON text read from data files (scenes, templates, the build list, settings, replays, saves):
// parsed without throwing, with every failure located by line and column. Numbers too large for
// a double and nesting deeper than kMaxJsonDepth are refused like syntax errors, so that nothing
// later meets an infinity or recurses without bound.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace gloam {

/// Levels of [ and { a data file may nest (a scene's children at their deepest take about three
/// levels each).
inline constexpr int kMaxJsonDepth = 256;

/// False with `error` = "line L, column C: what" when the text is not JSON this game reads.
bool parseJsonText(std::string_view text, nlohmann::ordered_json& out, std::string& error);
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

/// Reads a whole file; false with `error` saying why ("is a folder, not a file", "cannot be
/// read: No such file or directory").
bool readTextFile(const std::string& path, std::string& text, std::string& error);

} // namespace gloam
