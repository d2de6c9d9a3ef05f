#include "window_logic/screen_fit.h"

#include <algorithm>

namespace lw {

namespace {
// The place along one side that keeps [start, start + length) inside
// [low, low + room), and the low end when it can't.
int slide_inside(int start, int length, int low, int room) {
  return std::max(low, std::min(start, low + room - length));
}
} // namespace

WindowFit fit_window(ScreenBox client, SizeLimits designed, FrameEdges frame, ScreenBox available) {
  const int room_width = std::max(0, available.width - frame.left - frame.right);
  const int room_height = std::max(0, available.height - frame.top - frame.bottom);
  WindowFit fit;
  fit.limits = {std::min(designed.min_width, room_width), std::min(designed.min_height, room_height),
                std::min(designed.max_width, room_width), std::min(designed.max_height, room_height)};
  const SizeLimits& l = fit.limits;
  fit.client.width = std::clamp(client.width, l.min_width, std::max(l.min_width, l.max_width));
  fit.client.height = std::clamp(client.height, l.min_height, std::max(l.min_height, l.max_height));
  fit.client.left = slide_inside(client.left, fit.client.width, available.left + frame.left, room_width);
  fit.client.top = slide_inside(client.top, fit.client.height, available.top + frame.top, room_height);
  return fit;
}

} // namespace lw
