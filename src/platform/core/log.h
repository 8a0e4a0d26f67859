#pragma once
// The platform log: information and warning for the game's own texts, error for bad data and
// engine trouble. Tests capture lines through a sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gloam::log {

enum class Level { Info, Warning, Error };

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

/// Receives every line; the default sink prints to stderr. Returns the previous sink.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);

/// Collects the lines written while it lives (tests).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    struct Line {
        Level level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::string joined() const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Sink previous_;
};

} // namespace gloam::log
