#include "ui/screen_fit.h"

#include "window_logic/screen_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace lw::ui {

namespace {

ScreenBox box(QRect r) { return {r.x(), r.y(), r.width(), r.height()}; }

SizeLimits limits_of(const QWidget* w) {
  return {w->minimumWidth(), w->minimumHeight(), w->maximumWidth(), w->maximumHeight()};
}

void set_limits(QWidget* w, const SizeLimits& l) {
  w->setMinimumSize(l.min_width, l.min_height);
  w->setMaximumSize(l.max_width, l.max_height);
}

// The frame the system puts round the window. Before the window manager has
// framed it once (X11) its frame is not known: the style's title bar stands
// for it, so that the title is never pushed above the screen.
FrameEdges frame_of(const QWidget* window) {
  QMargins m;
  if (const QWindow* handle = window->windowHandle()) m = handle->frameMargins();
  if (m.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint))
    m.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
  return {m.left(), m.top(), m.right(), m.bottom()};
}

class ScreenFit : public QObject {
public:
  explicit ScreenFit(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

  // The window's own handling of its showing comes first: a dialog is
  // placed over its parent there, and fills its fields. The window is not on
  // the screen yet.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Show || showing_ ||
        static_cast<QShowEvent*>(event)->spontaneous())
      return false;
    showing_ = true;
    QCoreApplication::sendEvent(window_, event);
    showing_ = false;
    fit();
    return true;
  }

private:
  void fit() {
    // The window's own limits, unless they are still the ones set here.
    if (!applied_ || limits_of(window_) != *applied_) designed_ = limits_of(window_);
    QScreen* screen = QGuiApplication::screenAt(window_->geometry().center());
    if (!screen) screen = window_->screen();
    if (!screen) return;
    const bool placed = window_->testAttribute(Qt::WA_Moved);
    WindowFit fit =
        fit_window(box(window_->geometry()), designed_, frame_of(window_), box(screen->availableGeometry()));
    // Limits set here would hold against the window's layout from then on:
    // a window that fits is left alone.
    if (fit.limits != limits_of(window_)) set_limits(window_, fit.limits);
    applied_ = fit.limits;
    if (fit.client == box(window_->geometry())) return;
    const ScreenBox& c = fit.client;
    window_->setGeometry(c.left, c.top, c.width, c.height);
    // A dialog is centred over its parent at each showing unless it was
    // placed on purpose; this move is no such purpose.
    window_->setAttribute(Qt::WA_Moved, placed);
  }

  QWidget* window_;
  bool showing_ = false;
  SizeLimits designed_;
  std::optional<SizeLimits> applied_;
};

} // namespace

void keep_on_screen(QWidget* window) { new ScreenFit(window); }

} // namespace lw::ui
