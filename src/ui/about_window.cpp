/*
 * Builds a fixed-size About dialog whose labels sit at absolute pixel positions. The constructor
 * places the logo, the product lines, a link and an OK button, and leaves the four name labels
 * empty. At every showing FormShow gives those labels their texts in the catalogue's language and
 * moves the value column right of the widest name. Clicks on the logo and on the link both go to
 * Label4Click, which hands them to logic_.
 */
#include "ui/about_window.h"

#include "core/catalogue.h"
#include "core/identity.h"
#include "core/text_ids.h"
#include "ui/link_label.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

#include <QIcon>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace lw::ui {

using namespace Qt::StringLiterals;

namespace {
// Left edge of the name column; values never start left of kValuesLeftAtLeast and keep
// kNameValueGap pixels clear of the widest name.
constexpr int kNamesLeft = 143;
constexpr int kValuesLeftAtLeast = 255;
constexpr int kNameValueGap = 8;

QLabel* place(QWidget* parent, int x, int y, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  // Sizing after the move fits the label to its text, so its width can be measured later.
  label->adjustSize();
  return label;
}
} // namespace

TFAbout::TFAbout(const Catalogue& catalogue, UrlOpener& urls, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      catalogue_(catalogue), logic_(urls) {
  setObjectName("FAbout");
  setFixedSize(435, 162);

  auto* logo = new ClickableLabel(this);
  logo->setGeometry(32, 24, 96, 96);
  logo->setScaledContents(true);
  logo->setCursor(Qt::PointingHandCursor);
  connect(logo, &ClickableLabel::clicked, this, &TFAbout::Label4Click);
  Image2 = logo;

  Label1 = place(this, 143, 24, u"Software Loomwork "_s);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  // Sized again because the bold font widens the text that place measured.
  Label1->adjustSize();
  Label2 = place(this, 143, 39, q(kSW_Desc));
  // Each name label shares its row with a value label; its text is set only in FormShow.
  Label6 = place(this, kNamesLeft, 62, {});
  Label9 = place(this, kNamesLeft, 62, q(kSW_Code));
  Label3 = place(this, kNamesLeft, 77, {});
  Label10 = place(this, kNamesLeft, 77, q(SW_Version));
  Label8 = place(this, kNamesLeft, 92, {});
  Label12 = place(this, kNamesLeft, 92, q(Manual_Code));
  Label5 = place(this, kNamesLeft, 107, {});
  Label7 = place(this, kNamesLeft, 107, q(catalogue.Language_Version));

  auto* link = new LinkLabel(q(kVendorHost), this);
  set_text_colour(link, QColor(0x06, 0x45, 0xad));
  QFont underlined = link->font();
  underlined.setUnderline(true);
  link->setFont(underlined);
  link->place({323, 141}, 430);
  connect(link, &ClickableLabel::clicked, this, &TFAbout::Label4Click);
  link->setObjectName("Label4");
  Label4 = link;

  LbButton1 = new FocusButton(u"&OK"_s, this);
  LbButton1->setObjectName("LbButton1");
  LbButton1->setGeometry(32, 132, 96, 22);
  LbButton1->setDefault(true);
  connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::FormShow() {
  // Drawn at the first showing, through the icon engine: cheaper at start.
  if (Image2->pixmap().isNull()) Image2->setPixmap(QIcon(u":/icons/logo.svg"_s).pixmap(96, 96));
  setWindowTitle(q(catalogue_.text(text_id::kAboutTitle)));
  // The names are in the chosen language; the values stand in one column
  // right of the longest of them.
  int values_left = kValuesLeftAtLeast;
  const std::pair<QLabel*, int> names[] = {{Label6, text_id::kAboutSoftwareCode},
                                           {Label3, text_id::kAboutVersion},
                                           {Label8, text_id::kAboutDocumentCode},
                                           {Label5, text_id::kAboutLanguageVersion}};
  for (const auto& [label, text] : names) {
    label->setText(q(catalogue_.text(text)));
    label->adjustSize();
    // A name 130 pixels wide needs 143 + 130 + 8 = 281, past the minimum of 255, so every value
    // moves to 281.
    values_left = std::max(values_left, kNamesLeft + label->width() + kNameValueGap);
  }
  for (QLabel* value : {Label9, Label10, Label12, Label7})
    value->move(values_left, value->y());
  Label2->setText(q(kSW_Desc));
  Label9->setText(q(kSW_Code));
  Label10->setText(q(SW_Version));
  Label12->setText(q(Manual_Code));
  Label7->setText(q(catalogue_.Language_Version));
  for (QLabel* l : {Label2, Label9, Label10, Label12, Label7})
    l->adjustSize();
  setFixedSize(435, 162);
  // The link comes first in creation; Enter at the showing still closes.
  LbButton1->setFocus();
}

void TFAbout::Label4Click() { logic_.Label4Click(); }

void TFAbout::showEvent(QShowEvent* event) {
  // FormShow runs before the base show, so the texts and positions are set before the dialog is
  // drawn.
  FormShow();
  QDialog::showEvent(event);
}

} // namespace lw::ui
