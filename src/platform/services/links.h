#pragma once
#include <string_view>

namespace gloam {

/// An https link with a host and nothing that could be read as more than a link (no white
/// space, quotes or control characters).
bool isHttpsLink(std::string_view link);

} // namespace gloam
