#pragma once
// The browser toolchain's C++ library has std::to_chars and std::from_chars for integers only.
// The browser build includes this before every file, so code written for the desktop's library
// compiles unchanged: shortest round-trip text for float and double, and parsing of doubles and
// floats in the general format (no leading white space or '+', as the standard asks).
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
    char text[64];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (static_cast<T>(std::strtod(text, nullptr)) == value)
            break;
    }
    if (length <= 0 || length > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

template <class T>
std::from_chars_result parseText(const char* first, const char* last, T& value)
{
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n == 0 || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    std::string copy(first, n);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return {first, std::errc::invalid_argument};
    // strtod also reads hexadecimal text, which the general format does not.
    if (copy.size() > 1 && (copy[0] == '0' || copy[0] == '-') && std::strpbrk(copy.c_str(), "xX"))
        return {first, std::errc::invalid_argument};
    const char* stop = first + (end - copy.c_str());
    if (errno == ERANGE)
        return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, std::errc()};
}

} // namespace gloam::web_charconv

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
