/*
 * Lets the user pick a template and a sheet file, shows the plan the logic builds for them in a
 * table with notes and a summary, and writes the sheet with a progress bar. Each change of
 * template, of the replace box or of a browsed path rebuilds the plan at once through Plan_Sheet.
 * Typing in the sheet name waits for a pause first, and Create stays disabled meanwhile. show_view
 * copies the logic's view into the controls and is the only place Create is enabled again, when
 * that view is ready. While writing, events are handled from the progress callback, and reject
 * turns Cancel, Escape or the close button into a stop request instead of closing.
 */
#include "ui/sheet_conf_dialog.h"

#include "core/catalogue.h"
#include "core/identity.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lw::ui {

namespace {
// The size the constructor gives the dialog before its first showing.
constexpr int kWidth = 820;
constexpr int kHeight = 600;
// How long the sheet name must rest after the last keystroke before the plan is rebuilt, so a path
// is not replanned for every letter typed.
constexpr int kTypingPauseMs = 400;
constexpr int kNotesLines = 4;
// Least time between repaints while writing; the last unit is drawn whatever the time.
constexpr int kProgressPaintMs = 50;
// Catalogue indices of the plan's column headings, in column order.
constexpr int kHeadings[] = {231, 232, 233, 234, 235, 236, 237, 238};
// Eight columns, one per heading: column 0 holds the plan's row number, and the other seven hold
// the strings show_view takes from each plan row.
constexpr int kColumns = static_cast<int>(std::size(kHeadings));
// Text colour of every cell in a row the plan marks as a problem.
const QColor kProblemColour(0xb0, 0x00, 0x00);

// The plan's table with no row holds no current cell to show, and a
// read-only text shows no cursor: each draws the style's focus frame, as
// the other controls show where the keyboard focus is.
template <class Area> class FocusFramed : public Area {
public:
  using Area::Area;

protected:
  void paintEvent(QPaintEvent* event) override {
    Area::paintEvent(event);
    // The frame shows only when the focus came by keyboard, as the window's WA_KeyboardFocusChange
    // marks, so a mouse click on the table or the notes draws none.
    if (!this->hasFocus() || !this->window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    // Drawn on the viewport after the base class has painted the cells or text there, so it lies
    // on top of them.
    QWidget* view = this->viewport();
    QPainter painter(view);
    QStyleOptionFocusRect option;
    option.initFrom(view);
    option.state |= QStyle::State_KeyboardFocusChange;
    option.backgroundColor = view->palette().color(view->backgroundRole());
    this->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
  // The viewport is repainted on focus in and out, so the frame appears and goes at once.
  void focusInEvent(QFocusEvent* event) override {
    Area::focusInEvent(event);
    this->viewport()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    Area::focusOutEvent(event);
    this->viewport()->update();
  }
};

// A label whose mnemonic gives the focus to buddy; its text comes later from the catalogue through
// text_rows_.
QLabel* buddy_label(QWidget* parent, const char* name, QWidget* buddy) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setBuddy(buddy);
  return label;
}
} // namespace

// Builds and wires the controls, then fills them from the logic's current view; the template list
// and the plan are refreshed at every showing by FormShow, not here.
TFSheetConf::TFSheetConf(const ProgramFolders& folders, const OpenConfiguration& conf,
                         const Catalogue& catalogue, UserMessages& messages, FilePicker& files,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      logic_(folders, conf, catalogue, messages, files), catalogue_(catalogue) {
  setObjectName("FSheetConf");
  QVBoxLayout* layout = dialog_column(this, P_Title, kSW_Code);

  auto* body = new QWidget(this);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(12, 8, 12, 4);
  CB_Template = new QComboBox(body);
  CB_Template->setObjectName("CB_Template");
  L_Template = buddy_label(body, "L_Template", CB_Template);
  E_Sheet = new QLineEdit(body);
  E_Sheet->setObjectName("E_Sheet");
  L_Sheet = buddy_label(body, "L_Sheet", E_Sheet);
  Btn_Browse = new FocusButton(body);
  Btn_Browse->setObjectName("Btn_Browse");
  Btn_Browse->setAutoDefault(true); // Enter on it browses, never creates
  CB_Replace = new QCheckBox(body);
  CB_Replace->setObjectName("CB_Replace");

  // Starts with no rows; show_view sets the row count from each plan.
  Grid_Plan = new FocusFramed<QTableWidget>(0, kColumns, body);
  Grid_Plan->setObjectName("Grid_Plan");
  // The plan is only read: whole rows can be picked, but no cell can be edited.
  Grid_Plan->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Plan->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_Plan->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid_Plan->verticalHeader()->hide();
  // A long reason wraps; its row grows to show all of it.
  Grid_Plan->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Grid_Plan->horizontalHeader()->setHighlightSections(false);
  Grid_Plan->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Grid_Plan->horizontalHeader()->setStretchLastSection(true);
  Grid_Plan->setTabKeyNavigation(false); // Tab leaves the table for the next control
  L_Plan = buddy_label(body, "L_Plan", Grid_Plan);

  M_Notes = new FocusFramed<QPlainTextEdit>(body);
  M_Notes->setObjectName("M_Notes");
  M_Notes->setReadOnly(true);
  M_Notes->setTabChangesFocus(true);
  // Room for four lines of text plus the frame: with a line spacing of 16 pixels the box is 4 × 16
  // + 12 = 76 pixels high.
  M_Notes->setFixedHeight(M_Notes->fontMetrics().lineSpacing() * kNotesLines + 12);
  L_Notes = buddy_label(body, "L_Notes", M_Notes);
  L_Summary = new QLabel(body);
  L_Summary->setObjectName("L_Summary");
  L_Summary->setTextFormat(Qt::PlainText); // paths and system messages, shown as they are
  L_Summary->setWordWrap(true);
  PB_Create = new QProgressBar(body);
  PB_Create->setObjectName("PB_Create");
  PB_Create->setTextVisible(false);

  grid->addWidget(L_Template, 0, 0);
  grid->addWidget(CB_Template, 0, 1, 1, 2);
  grid->addWidget(L_Sheet, 1, 0);
  grid->addWidget(E_Sheet, 1, 1);
  grid->addWidget(Btn_Browse, 1, 2);
  grid->addWidget(CB_Replace, 2, 1, 1, 2);
  grid->addWidget(L_Plan, 3, 0, 1, 3);
  grid->addWidget(Grid_Plan, 4, 0, 1, 3);
  grid->addWidget(L_Notes, 5, 0, 1, 3);
  grid->addWidget(M_Notes, 6, 0, 1, 3);
  grid->addWidget(L_Summary, 7, 0, 1, 3);
  grid->addWidget(PB_Create, 8, 0, 1, 3);
  // The middle column, holding the template box and the name field, takes the spare width, and the
  // plan table's row takes the spare height, so the table grows with the window.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);
  layout->addWidget(body, 1);

  auto buttons = add_button_strip(this, "Btn_Create", "Btn_Cancel");
  Btn_Create = buttons.first;
  Btn_Cancel = buttons.second;
  // Enter creates, but only a plan the table shows ready: a disabled default
  // button takes no Enter.
  Btn_Create->setDefault(true);
  // The keyboard order follows the layout from top to bottom, then Create before Cancel.
  chain_tab_order({CB_Template, E_Sheet, Btn_Browse, CB_Replace, Grid_Plan, M_Notes, Btn_Create, Btn_Cancel});

  // One pause timer, restarted by each keystroke, so only the last keystroke of a burst leads to
  // Plan_Sheet.
  Timer_Sheet.setSingleShot(true);
  Timer_Sheet.setInterval(kTypingPauseMs);
  connect(&Timer_Sheet, &QTimer::timeout, this, &TFSheetConf::Plan_Sheet);
  // textEdited fires only for the user's typing, not for the setText done after Browse, which
  // replans at once by itself.
  connect(E_Sheet, &QLineEdit::textEdited, this, [this] {
    Btn_Create->setEnabled(false); // the plan shown is no longer the sheet's
    Timer_Sheet.start();
  });
  // Template and replace changes replan at once, without the typing pause.
  connect(CB_Template, &QComboBox::currentIndexChanged, this, &TFSheetConf::Plan_Sheet);
  connect(CB_Replace, &QCheckBox::toggled, this, &TFSheetConf::Plan_Sheet);
  connect(Btn_Browse, &QPushButton::clicked, this, &TFSheetConf::Btn_BrowseClick);
  connect(Btn_Create, &QPushButton::clicked, this, &TFSheetConf::Btn_CreateClick);
  // Cancel goes through reject, which asks for a stop rather than closing while writing.
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  resize(kWidth, kHeight);
  // Each row pairs a control with the catalogue indices that apply_texts puts on it; kNone stands
  // where no text is given in that place.
  text_rows_ = {{this, 221},
                {P_Title->L_SW_Desc, 222},
                {L_Template, 223},
                {CB_Template, text_id::kNone, 224},
                {L_Sheet, 225},
                {E_Sheet, text_id::kNone, 226},
                {Btn_Browse, 227, 228},
                {CB_Replace, 229, 230},
                {L_Plan, 256},
                {Grid_Plan, text_id::kNone, 255},
                {L_Notes, 242},
                {M_Notes, text_id::kNone, 257},
                {Btn_Create, 243, 244},
                {Btn_Cancel, 245, 246}};
  // Fills the controls from whatever view the logic holds before the first showing rebuilds it.
  Set_Lang();
  show_view();
}

void TFSheetConf::Set_Lang() {
  apply_texts(text_rows_, catalogue_);
  // apply_texts gives Cancel its usual caption, so once something was written in this showing its
  // closing caption has to be put back.
  if (written_) Btn_Cancel->setText(q(catalogue_.text(text_id::kSheetClose)));
  // The headings are set after apply_texts, from the catalogue in the current language.
  set_headings();
}

void TFSheetConf::set_headings() {
  QStringList headings;
  for (int index : kHeadings)
    headings << q(catalogue_.text(index));
  Grid_Plan->setHorizontalHeaderLabels(headings);
}

void TFSheetConf::FormShow() {
  // Each showing starts with nothing written, so Cancel reads as Cancel again.
  written_ = false;
  Set_Lang();
  PB_Create->setValue(0);
  // The logic's choice is an index into its templates() list, which is also the order the box is
  // filled in.
  int chosen = logic_.FormShow();
  {
    // Clearing and refilling the box would fire currentIndexChanged, and with it a replan, at each
    // step; with the signals blocked, the plan is built once below.
    QSignalBlocker block(CB_Template);
    CB_Template->clear();
    for (const std::string& name : logic_.templates())
      CB_Template->addItem(q(name));
    CB_Template->setCurrentIndex(chosen);
  }
  Plan_Sheet();
  CB_Template->setFocus();
}

void TFSheetConf::Plan_Sheet() {
  // Stops a pending typing pause, so the rebuild done here, for example after Browse or a template
  // change, is not repeated when the pause runs out.
  Timer_Sheet.stop();
  logic_.rebuild(s(CB_Template->currentText()), s(E_Sheet->text()), CB_Replace->isChecked());
  // A new plan shows no progress left over from an earlier write.
  PB_Create->setValue(0);
  show_view();
}

void TFSheetConf::show_view() {
  const SheetPlanView& view = logic_.view();
  // Dropping to zero rows first deletes every old item, so no cell of the last plan survives into
  // the new one.
  Grid_Plan->setRowCount(0);
  Grid_Plan->setRowCount(static_cast<int>(view.rows.size()));
  for (int r = 0; r < Grid_Plan->rowCount(); ++r) {
    const SheetPlanRow& row = view.rows[static_cast<std::size_t>(r)];
    const std::string* cells[] = {&row.name,      &row.ip,       &row.mask,  &row.gateway,
                                  &row.modbus_id, &row.channels, &row.status};
    auto put = [&](int column, const QString& text) {
      auto* item = new QTableWidgetItem(text);
      // Every cell of a problem row is coloured, not only its status.
      if (row.problem) item->setForeground(kProblemColour);
      Grid_Plan->setItem(r, column, item);
    };
    // Column 0 holds the number right-aligned; column c from 1 to 7 takes cells[c - 1], so column
    // 1 is the name and column 7 the status.
    put(0, QString::number(row.row));
    Grid_Plan->item(r, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 1; c < kColumns; ++c)
      put(c, q(*cells[c - 1]));
  }
  QStringList notes;
  for (const std::string& note : view.notes)
    notes << q(note);
  M_Notes->setPlainText(notes.join(u'\n'));
  L_Summary->setText(q(view.summary));
  // The only place Create is enabled again after typing or writing disabled it.
  Btn_Create->setEnabled(view.ready);
}

void TFSheetConf::Btn_BrowseClick() {
  // The logic asks for the file, starting from the typed path; an empty answer changes nothing.
  std::string path = logic_.Btn_BrowseClick(s(E_Sheet->text()));
  if (path.empty()) return;
  // setText does not fire textEdited, so no pause is started, and the plan is rebuilt at once.
  E_Sheet->setText(q(path));
  Plan_Sheet();
}

void TFSheetConf::Btn_CreateClick() {
  // Nothing is written while Create is disabled, so only a plan shown as ready goes out.
  if (!Btn_Create->isEnabled()) return;
  Btn_Create->setEnabled(false);
  // Only Cancel stays in reach while writing: it stops after the unit at hand.
  set_inputs_enabled(false);
  // writing_ turns Cancel, Escape and the close button into a stop request; stop_asked_ is cleared
  // so a stop from an earlier write cannot end this one at once.
  writing_ = true;
  stop_asked_ = false;
  QElapsedTimer since_shown;
  since_shown.start();
  // The callback gets the count done and the total; its false answer, once a stop was asked for,
  // tells the logic to stop.
  bool made = logic_.Btn_CreateClick([&](std::size_t done, std::size_t total) {
    PB_Create->setMaximum(static_cast<int>(total));
    PB_Create->setValue(static_cast<int>(done));
    // The bar moves while the units are written, a few times a second:
    // drawing the window after every unit would take longer than writing it.
    if (since_shown.elapsed() >= kProgressPaintMs || done == total) {
      // Handling events here is what lets a Cancel click reach reject during the write: with units
      // taking 5 ms each, events are handled about every tenth unit and again at the last one.
      QCoreApplication::processEvents();
      since_shown.restart();
    }
    return !stop_asked_;
  });
  writing_ = false;
  set_inputs_enabled(true);
  // Once anything was written in this showing, written_ stays set, whether the write was full or
  // was stopped after some units, say 3 of 10 with the bar at 3.
  written_ = written_ || made || PB_Create->value() > 0;
  if (written_) Btn_Cancel->setText(q(catalogue_.text(text_id::kSheetClose)));
  // Shows the logic's view after the write; the bar keeps its last value until the next replan.
  show_view();
  Btn_Cancel->setFocus();
}

void TFSheetConf::reject() {
  // The dialog stays open, and the stop takes effect when the progress callback next returns.
  if (writing_) {
    stop_asked_ = true;
    return;
  }
  QDialog::reject();
}

void TFSheetConf::set_inputs_enabled(bool enabled) {
  // Create is not in this list: it stays disabled from the start of the write until show_view
  // decides, and Cancel stays enabled throughout.
  for (QWidget* input :
       std::initializer_list<QWidget*>{CB_Template, E_Sheet, Btn_Browse, CB_Replace, Grid_Plan})
    input->setEnabled(enabled);
}

void TFSheetConf::showEvent(QShowEvent* event) {
  // The controls are filled before Qt shows the dialog, so it never appears with a stale plan.
  FormShow();
  QDialog::showEvent(event);
}

} // namespace lw::ui
