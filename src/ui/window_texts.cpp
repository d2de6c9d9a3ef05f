/*
 * Fills controls with catalogue texts. apply_texts walks the rows in order. Each caption goes
 * through set_caption, which makes it a window title, a label's or button's text, or the text of a
 * tab. Each hint becomes a tooltip, shown without its access key.
 */
#include "ui/window_texts.h"

#include "core/catalogue.h"
#include "core/text.h"
#include "ui/plain_text.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QTabWidget>

namespace lw::ui {

namespace {
// Climbs from the page's parent and stops at the first tab widget. That widget is used only when
// it holds the page as one of its own pages.
QTabWidget* tabs_holding(QWidget* page) {
  for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) return tabs->indexOf(page) >= 0 ? tabs : nullptr;
  return nullptr;
}

// A widget that fits none of these cases keeps its text unchanged.
void set_caption(QWidget* widget, const QString& text) {
  if (widget->isWindow())
    widget->setWindowTitle(text);
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text);
  else if (QTabWidget* tabs = tabs_holding(widget))
    tabs->setTabText(tabs->indexOf(widget), text);
}
} // namespace

void apply_texts(const TextRows& rows, const Catalogue& catalogue) {
  for (const TextRow& row : rows) {
    if (row.caption != text_id::kNone) set_caption(row.widget, q(catalogue.text(row.caption)));
    if (row.hint == text_id::kNone) continue;
    const std::string& hint = catalogue.text(row.hint);
    row.widget->setToolTip(plain_tool_tip(q(without_access_key(hint))));
    // A button that shows only its icon takes its Alt key from its hint.
    if (auto* button = qobject_cast<QAbstractButton*>(row.widget); button && row.caption == text_id::kNone)
      button->setShortcut(QKeySequence::mnemonic(q(hint)));
  }
}

} // namespace lw::ui
