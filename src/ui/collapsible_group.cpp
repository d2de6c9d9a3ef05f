/*
 * Lays out a bold tool-button header over a content widget by hand, with fixed geometry instead of
 * a layout. refresh is the one place that turns expanded_ and expanded_height_ into the arrow, the
 * content's visibility and the panel's fixed height. resizeEvent only stretches both children to
 * the new width. The field lists are read from the content's direct children each time they are
 * asked for, so they follow whatever controls were put there.
 */
#include "ui/collapsible_group.h"

#include <QToolButton>

namespace lw::ui {

namespace {
constexpr int kHeaderHeight = 26;
}

CollapsibleGroup::CollapsibleGroup(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  header_ = new QToolButton(this);
  header_->setObjectName(name + QLatin1String("_Header"));
  header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Tab reaches the header and Space toggles it, as on any button; Enter
  // passes on to the dialog, which confirms, as it does from any field.
  header_->setFocusPolicy(Qt::StrongFocus);
  QFont bold = header_->font();
  bold.setBold(true);
  header_->setFont(bold);
  QPalette p = header_->palette();
  p.setColor(QPalette::Button, QColor(0xe4, 0xe9, 0xef));
  p.setColor(QPalette::ButtonText, QColor(0x2f, 0x4f, 0x6f));
  header_->setPalette(p);
  content_ = new QWidget(this);
  content_->setObjectName(name + QLatin1String("_Content"));
  connect(header_, &QToolButton::clicked, this, &CollapsibleGroup::toggle);
  // With expanded_height_ still 0, this first refresh makes the panel exactly header-high until a
  // height is set.
  refresh();
}

void CollapsibleGroup::setCaption(const QString& caption) { header_->setText(caption); }
QString CollapsibleGroup::caption() const { return header_->text(); }
int CollapsibleGroup::headerHeight() const { return kHeaderHeight; }

void CollapsibleGroup::setExpanded(bool expanded) {
  expanded_ = expanded;
  refresh();
}

void CollapsibleGroup::setExpandedHeight(int height) {
  expanded_height_ = height;
  refresh();
}

void CollapsibleGroup::refresh() {
  header_->setArrowType(expanded_ ? Qt::DownArrow : Qt::RightArrow);
  layoutChildren();
  content_->setVisible(expanded_);
  // Expanded, the height never drops below the header: an expanded_height_ of 0 still gives 26.
  // Collapsed, the height is always 26.
  int h = expanded_ ? std::max(expanded_height_, kHeaderHeight) : kHeaderHeight;
  setFixedHeight(h);
  // Tells the parent layout that the size hint changed along with the fixed height.
  updateGeometry();
}

void CollapsibleGroup::layoutChildren() {
  header_->setGeometry(0, 0, width(), kHeaderHeight);
  // The content takes the space under the header, clamped to 0 when expanded_height_ is below 26.
  content_->setGeometry(0, kHeaderHeight, width(), std::max(0, expanded_height_ - kHeaderHeight));
}

std::vector<QWidget*> CollapsibleGroup::fields() const {
  std::vector<QWidget*> stops;
  // Only direct children count, so controls nested inside a child widget are not listed. Labels
  // and other widgets without TabFocus are skipped.
  for (QWidget* w : content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->focusPolicy() & Qt::TabFocus) stops.push_back(w);
  return stops;
}

std::vector<QWidget*> CollapsibleGroup::tab_stops() const {
  std::vector<QWidget*> stops{header_};
  for (QWidget* w : fields())
    stops.push_back(w);
  return stops;
}

void CollapsibleGroup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChildren();
}

} // namespace lw::ui
