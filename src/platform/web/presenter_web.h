#pragma once
// What the page's runner may ask of the canvas's presenter.

namespace gloam::web {

/// What showing the last frame cost the page's thread, milliseconds.
double lastPresentMs();
/// How frames reach the canvas: "webgl", "2d", or "none" before the first.
const char* presentPath();

} // namespace gloam::web
