#pragma once

namespace lw {

// Rectangles and sizes in a screen's logical pixels, as the windows see them.
struct ScreenBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ScreenBox&) const = default;
};

struct SizeLimits {
  int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  bool operator==(const SizeLimits&) const = default;
};

// What the system's frame adds round a window's client area.
struct FrameEdges {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Where a window goes and the limits it is shown with.
struct WindowFit {
  SizeLimits limits;
  ScreenBox client;
  bool operator==(const WindowFit&) const = default;
};

// A window about to be shown on a screen whose free area (without task bars)
// is `available`: no limit and no side larger than the area less the frame,
// so a dialog taller than the screen opens as tall as the screen and its
// body scrolls; then moved the least way that brings its frame inside the
// area. A window that fits keeps its limits, size and place.
WindowFit fit_window(ScreenBox client, SizeLimits designed, FrameEdges frame, ScreenBox available);

} // namespace lw
