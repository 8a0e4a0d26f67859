#pragma once
// The browser toolchain's C++ library has std::to_chars and std::from_chars for integers only.
// The browser build includes this before every file, so code written for the desktop's library
// compiles unchanged (the desktop's tests hold the two against each other): shortest round-trip text for float and double, and parsing of doubles and
// floats in the general format (no leading white space or '+', as the standard asks).
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace gloam::web_charconv {

template <class T>
std::to_chars_result shortestText(char* first, char* last, T value)
{
    // The fewest significant digits that read back as the value, then fixed or scientific
    // notation, whichever is shorter (fixed on a tie), as the standard's plain form does.
    char scientific[64];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (static_cast<T>(std::strtod(scientific, nullptr)) == value)
            break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const char* e = std::strchr(scientific, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    char fixed[400];
    const int decimals = std::max(0, digits - 1 - exponent);
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    const char* text = std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(last - first))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

template <class T>
std::from_chars_result parseText(const char* first, const char* last, T& value)
{
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n == 0 || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    // strtod also reads hexadecimal text, which the general format does not: "0x10" is a 0
    // followed by something else.
    std::string copy(first, n);
    copy.resize(copy.find_first_of("xX") == std::string::npos ? copy.size() : copy.find_first_of("xX"));
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return {first, std::errc::invalid_argument};
    const char* stop = first + (end - copy.c_str());
    if (errno == ERANGE)
        return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, std::errc()};
}

} // namespace gloam::web_charconv

#ifdef __EMSCRIPTEN__
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value)
{
    return gloam::web_charconv::shortestText(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return gloam::web_charconv::shortestText(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    return gloam::web_charconv::parseText(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value)
{
    return gloam::web_charconv::parseText(first, last, value);
}
} // namespace std
#endif
