/*
 * Shared widgets and helpers for the dialogs: clickable labels, buttons that size or paint
 * themselves, a read-only text box and a title strip, plus functions that build a dialog's frame.
 * dialog_column gives a dialog a scrolling body topped by the title strip. add_button_strip then
 * appends a fixed strip of buttons beneath that body, so it must follow dialog_column. The focus
 * frame is drawn by hand for widgets that paint or focus unusually, and only after the window has
 * seen keyboard focus movement.
 */
#include "ui/widgets.h"

#include "ui/qt_text.h"
#include "ui/screen_fit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>
#include <algorithm>

namespace lw::ui {

// Draws nothing unless the widget has the focus and its window carries WA_KeyboardFocusChange,
// which Qt sets once the keyboard has moved the focus, so mouse-only use shows no frame. An empty
// area means the widget's own rect from initFrom.
void draw_focus_frame(QWidget* widget, QPainter& painter, QRect area) {
  if (!widget->hasFocus() || !widget->window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
  QStyleOptionFocusRect option;
  option.initFrom(widget);
  if (!area.isEmpty()) option.rect = area;
  option.state |= QStyle::State_KeyboardFocusChange;
  option.backgroundColor = widget->palette().color(widget->backgroundRole());
  widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, widget);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the label and released outside it does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    // Only a bare key or a keypad Enter chooses; with Ctrl, Shift or Alt the key goes on to
    // QLabel.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
      emit clicked();
      return;
    }
    break;
  default: break;
  }
  QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  draw_focus_frame(this, painter);
}

// Widens the button so its whole caption fits, never narrowing it below the base hint. For
// example, a frame of 10, a caption of 60 and a margin of 6 give 76, which wins over a hint of 70.
QSize RoomyButton::sizeHint() const {
  QSize hint = QPushButton::sizeHint();
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear(); // the frame alone, without the style's least width for a caption
  option.icon = QIcon();
  int frame = style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), this).width();
  int caption = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
  if (!icon().isNull()) caption += iconSize().width() + 4; // Qt's own gap after an icon
  int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
  return {std::max(hint.width(), frame + caption + margin), hint.height()};
}

void FocusButton::paintEvent(QPaintEvent* event) {
  RoomyButton::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  draw_focus_frame(this, painter);
}

ReadingBox::ReadingBox(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

// The text is painted on the viewport, so the frame is drawn there, around the viewport's rect.
void ReadingBox::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  draw_focus_frame(this, painter, viewport()->rect());
}

// Colours through the palette: per-widget style sheets would slow the start.
void set_text_colour(QWidget* widget, QColor colour) {
  // WindowText covers labels and ButtonText covers buttons, so one call colours either.
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  widget->setPalette(p);
}

void style_large_code(QLabel* label) {
  QFont f = label->font();
  f.setPixelSize(32);
  f.setBold(true);
  label->setFont(f);
  set_text_colour(label, QColor(0x6b, 0x6b, 0x6b));
}

void style_bold_grey(QLabel* label) {
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  set_text_colour(label, QColor(0x5a, 0x5a, 0x5a));
}

void style_grey(QLabel* label) { set_text_colour(label, QColor(0x5a, 0x5a, 0x5a)); }

TitleStrip::TitleStrip(QWidget* parent) : QWidget(parent) {
  // The height is fixed, so the strip never stretches with the dialog.
  setFixedHeight(69);
  setObjectName("P_Title");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 4, 12, 6);
  layout->setSpacing(0);
  L_SW_Code = new QLabel(this);
  L_SW_Code->setObjectName("L_SW_Code");
  style_large_code(L_SW_Code);
  L_SW_Desc = new QLabel(this);
  L_SW_Desc->setObjectName("L_SW_Desc");
  style_bold_grey(L_SW_Desc);
  layout->addWidget(L_SW_Code);
  layout->addWidget(L_SW_Desc);
}

namespace {
constexpr int kStepPadding = 8, kStepIconGap = 6;
}

// For example, a 200-wide button with a 16-pixel icon has its caption from x = 30 (8 + 16 + 6) to
// 191, which is 162 pixels wide.
QRect StepButton::caption_rect() const {
  QRect area = rect().adjusted(kStepPadding, 0, -kStepPadding, 0);
  area.setLeft(area.left() + iconSize().width() + kStepIconGap);
  return area;
}

void StepButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  // The style draws only the frame and background, with text and icon cleared. The icon and a
  // left-aligned, elided caption are then painted by hand at fixed offsets.
  style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
  QSize icon_size = iconSize();
  QPoint icon_at(kStepPadding, (height() - icon_size.height()) / 2);
  icon().paint(&painter, QRect(icon_at, icon_size), Qt::AlignCenter,
               isEnabled() ? QIcon::Normal : QIcon::Disabled);
  QRect area = caption_rect();
  // A caption with a mnemonic shows it underlined, as a plain button does.
  style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                        isEnabled(),
                        fontMetrics().elidedText(text(), Qt::ElideRight, area.width(), Qt::TextShowMnemonic),
                        QPalette::ButtonText);
}

void TitleStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0xe9, 0xed, 0xf1));
  painter.setPen(QColor(0xc9, 0xd0, 0xd8));
  painter.drawLine(0, height() - 1, width(), height() - 1);
}

// The title strip comes back through title, and the returned column takes the dialog's content
// below it. An empty sw_code leaves the code label blank.
QVBoxLayout* dialog_column(QWidget* dialog, TitleStrip*& title, std::string_view sw_code) {
  auto* frame = new QVBoxLayout(dialog);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  auto* area = new QScrollArea(dialog);
  area->setObjectName("P_Body");
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  // The scroll area itself never takes the focus, so Tab goes straight to the fields inside it.
  area->setFocusPolicy(Qt::NoFocus); // the fields take the focus, not the area around them
  auto* body = new QWidget(area);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  title = new TitleStrip(body);
  if (!sw_code.empty()) title->L_SW_Code->setText(q(sw_code));
  column->addWidget(title);
  area->setWidget(body);
  frame->addWidget(area, 1);
  keep_on_screen(dialog);
  return column;
}

ButtonStrip add_button_strip(QWidget* dialog, const char* first, const char* second, bool at_left) {
  auto* strip = new QWidget(dialog);
  strip->setObjectName("P_Button");
  strip->setFixedHeight(40);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(8, 4, 8, 8);
  // at_left decides whether the stretch sits before the buttons (buttons on the right) or after
  // them (buttons on the left).
  if (!at_left) row->addStretch();
  ButtonStrip out{strip, new FocusButton(strip), new FocusButton(strip)};
  out.first->setObjectName(first);
  out.second->setObjectName(second);
  // A focused button takes Enter itself, so Enter on Cancel cancels; with
  // focus elsewhere Enter goes to the dialog's default button, which the
  // dialog names (never the first button by accident).
  for (QPushButton* b : {out.first, out.second}) {
    b->setAutoDefault(true);
    row->addWidget(b);
  }
  if (at_left) row->addStretch();
  // Under the scrolling body, in the frame dialog_column gave the dialog:
  // always in sight.
  static_cast<QBoxLayout*>(dialog->layout())->addWidget(strip);
  return out;
}

QLabel* label_for(QWidget* parent, const char* name, QWidget* buddy) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setBuddy(buddy);
  return label;
}

QPushButton* body_button(QWidget* parent, const char* name) {
  auto* b = new FocusButton(parent);
  b->setObjectName(name);
  // With autoDefault off, Enter on a focused body button reaches the dialog's default button
  // instead of pressing this one.
  b->setAutoDefault(false);
  return b;
}

// Links each neighbouring pair of widgets in turn. A list of zero or one widgets sets no order.
void chain_tab_order(std::initializer_list<QWidget*> order) {
  for (auto* at = order.begin(); at != order.end() && at + 1 != order.end(); ++at)
    QWidget::setTabOrder(*at, *(at + 1));
}

QPushButton* add_side_button(const ButtonStrip& buttons, const char* name, QWidget* before) {
  auto* button = new FocusButton(buttons.strip);
  button->setObjectName(name);
  button->setAutoDefault(true);
  // Index 0 is the strip's left edge: before the leading stretch when the buttons are on the
  // right, or before the first button when they are on the left.
  static_cast<QHBoxLayout*>(buttons.strip->layout())->insertWidget(0, button);
  // Tab then runs from before to the new button and on to the strip's first button.
  QWidget::setTabOrder(before, button);
  QWidget::setTabOrder(button, buttons.first);
  return button;
}

} // namespace lw::ui
