/*
 * Sends every line through one process-wide sink that can be swapped. Capture installs itself as
 * that sink and puts the earlier one back when it ends, so nested captures have to end in reverse
 * order.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace gloam::log {
namespace {

void defaultSink(Level level, std::string_view text)
{
    const char* prefix = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Sink& currentSink()
{
    // A function-local static is built on first use, so logging also works during static
    // initialisation.
    static Sink sink = defaultSink;
    return sink;
}

} // namespace

void write(Level level, std::string_view text)
{
    if (currentSink())
        currentSink()(level, text);
}

void info(std::string_view text) { write(Level::Info, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void error(std::string_view text) { write(Level::Error, text); }

Sink setSink(Sink sink)
{
    Sink previous = std::move(currentSink());
    // An empty sink means a return to stderr output.
    currentSink() = sink ? std::move(sink) : Sink(defaultSink);
    return previous;
}

Capture::Capture()
{
    // The lambda holds this object's address, so a Capture must stay in place.
    previous_ = setSink([this](Level level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

Capture::~Capture() { setSink(std::move(previous_)); }

bool Capture::contains(std::string_view fragment) const
{
    for (const Line& line : lines_)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

std::string Capture::joined() const
{
    std::string all;
    for (const Line& line : lines_) {
        all += line.text;
        all += '\n';
    }
    return all;
}

} // namespace gloam::log
