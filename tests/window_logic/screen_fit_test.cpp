#include "window_logic/screen_fit.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

// A 1366x768 laptop at 2x scale: 683x384 logical pixels, a task bar of 20
// at the bottom.
constexpr ScreenBox kLaptop{0, 0, 683, 364};
constexpr FrameEdges kFrame{1, 30, 1, 1};
constexpr int kAny = 16777215; // Qt's "no maximum"

struct FitCase {
  const char* name;
  ScreenBox client;
  SizeLimits designed;
  ScreenBox available;
  WindowFit expected;
};

class FitWindow : public testing::TestWithParam<FitCase> {};

TEST_P(FitWindow, KeepsTheFrameInsideTheFreeArea) {
  const FitCase& c = GetParam();
  WindowFit fit = fit_window(c.client, c.designed, kFrame, c.available);
  EXPECT_EQ(fit, c.expected);
  const ScreenBox& w = fit.client;
  EXPECT_GE(w.left - kFrame.left, c.available.left);
  EXPECT_GE(w.top - kFrame.top, c.available.top);
  EXPECT_LE(w.left + w.width + kFrame.right, c.available.left + c.available.width);
  EXPECT_LE(w.top + w.height + kFrame.bottom, c.available.top + c.available.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitWindow,
                         testing::Values(
                             // Room enough: nothing changes.
                             FitCase{"fits",
                                     {100, 100, 300, 200},
                                     {300, 200, 300, 200},
                                     kLaptop,
                                     {{300, 200, 300, 200}, {100, 100, 300, 200}}},
                             // A fixed dialog taller than the screen: as tall as the free area,
                             // its width kept, its title bar at the top of the screen.
                             FitCase{"fixed_too_tall",
                                     {117, 2, 449, 380},
                                     {449, 380, 449, 380},
                                     kLaptop,
                                     {{449, 333, 449, 333}, {117, 30, 449, 333}}},
                             // A free dialog made 700 tall: its maximum and size bounded, its
                             // minimum kept.
                             FitCase{"resizable_too_tall",
                                     {111, -158, 460, 700},
                                     {460, 120, 460, kAny},
                                     kLaptop,
                                     {{460, 120, 460, 333}, {111, 30, 460, 333}}},
                             // Wider and taller than the screen: both sides bounded.
                             FitCase{"too_wide",
                                     {-68, -108, 820, 600},
                                     {300, 200, kAny, kAny},
                                     kLaptop,
                                     {{300, 200, 681, 333}, {1, 30, 681, 333}}},
                             // Off the right and bottom edges of a screen not at the origin: moved
                             // the least way back.
                             FitCase{"past_the_edges",
                                     {2100, 1000, 300, 200},
                                     {300, 200, 300, 200},
                                     {1366, 0, 960, 1040},
                                     {{300, 200, 300, 200}, {1366 + 960 - 301, 1040 - 201, 300, 200}}},
                             // A screen smaller than the dialog's minimum: the minimum gives way.
                             FitCase{"tiny_screen",
                                     {0, 0, 400, 300},
                                     {400, 300, 400, 300},
                                     {0, 0, 200, 100},
                                     {{198, 69, 198, 69}, {1, 30, 198, 69}}}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace lw
