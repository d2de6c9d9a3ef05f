/*
 * Lists a site's units in a table that the user filters, searches and sorts, and from which units
 * are probed, selected, updated, reported on, opened or tested. The logic object holds the units
 * and their order: shown() maps table rows to unit indices, and row_of_unit_ maps them back and is
 * rebuilt by each show_rows. The window hands itself to the logic with set_view, and redraws the
 * whole list through show_rows and a single unit through show_row. While a run goes on,
 * show_running disables the find, action, option and dialog buttons, set_buttons leaves the
 * buttons alone, and reject stops the run instead of closing. Opening a row stores its name in
 * chosen_ and accepts the dialog.
 */
#include "ui/site_window.h"

#include "core/catalogue.h"
#include "core/identity.h"
#include "core/text_ids.h"
#include "site/unit_state_text.h"
#include "ui/line_test_window.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace lw::ui {

using namespace Qt::StringLiterals;

namespace {
// The filter entries after the first, which shows every state: filter index i picks kUnitStates[i
// - 1], so index 3 is UpToDate.
constexpr std::array kUnitStates{UnitState::Refused,          UnitState::NeverSent,
                                 UnitState::UpToDate,         UnitState::Changed,
                                 UnitState::NotConfiguration, UnitState::RecordUnreadable};
// The list must hold exactly kUnitStateCount states, or the build fails.
static_assert(kUnitStates.size() == kUnitStateCount);

// Columns of the two address cells, which fill_row styles; only the current-address cell can ever
// be edited.
constexpr int kAddressNowColumn = static_cast<int>(SiteColumn::AddressNow);
constexpr int kConfiguredColumn = static_cast<int>(SiteColumn::ConfiguredAddress);
// The size the window opens at, where the screen has room for it.
constexpr QSize kPreferredSize{1120, 600};
// The widest a column grows to show its cells.
constexpr int kWidestColumn = 260;
// The body's margins either side of the list.
constexpr int kBodyMargins = 2 * 12;
} // namespace

// Builds the controls, wires them to the logic, hands the window to the logic, and gives it its
// texts and rows in the current language.
TFSite::TFSite(const ProgramFolders& folders, const Catalogue& catalogue, SitePorts ports, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      catalogue_(catalogue), logic_(folders, catalogue, std::move(ports)) {
  setObjectName("FSite");
  QVBoxLayout* layout = dialog_column(this, P_Title, kSW_Code);
  auto* body = new QWidget(this);
  auto* body_layout = new QVBoxLayout(body);
  // Half of kBodyMargins on each side, 12 pixels, so the width sum in showEvent matches the real
  // margins.
  body_layout->setContentsMargins(kBodyMargins / 2, 8, kBodyMargins / 2, 4);

  auto* find_row = new QHBoxLayout;
  CB_Filter = new QComboBox(body);
  CB_Filter->setObjectName("CB_Filter");
  L_Filter = label_for(body, "L_Filter", CB_Filter);
  E_Search = new QLineEdit(body);
  E_Search->setObjectName("E_Search");
  E_Search->setClearButtonEnabled(true);
  L_Search = label_for(body, "L_Search", E_Search);
  CB_Sort = new QComboBox(body);
  CB_Sort->setObjectName("CB_Sort");
  L_Sort = label_for(body, "L_Sort", CB_Sort);
  L_Count = new QLabel(body);
  L_Count->setObjectName("L_Count");
  for (QWidget* w : std::initializer_list<QWidget*>{L_Filter, CB_Filter, L_Search, E_Search, L_Sort, CB_Sort})
    find_row->addWidget(w);
  find_row->addStretch();
  find_row->addWidget(L_Count);
  body_layout->addLayout(find_row);

  G_Units = new QTableWidget(body);
  G_Units->setObjectName("G_Units");
  G_Units->setColumnCount(static_cast<int>(kSiteColumnCount));
  G_Units->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several units can be selected for Update Selected, and whole rows are selected, each standing
  // for one unit.
  G_Units->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Only the cells that fill_row marks as editable take an editor, by the edit key or a double
  // click.
  G_Units->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
  G_Units->setTabKeyNavigation(false);
  // Rows keep one line each, so every unit takes the same height.
  G_Units->setWordWrap(false);
  G_Units->verticalHeader()->hide();
  // A click on a heading only moves the sort indicator, which the sortIndicatorChanged handler
  // passes on to the logic; the table never sorts its own items.
  G_Units->horizontalHeader()->setSortIndicatorShown(true);
  G_Units->horizontalHeader()->setSectionsClickable(true);
  // Both the table and its viewport are filtered: key presses arrive at the table, mouse
  // context-menu events at the viewport.
  G_Units->installEventFilter(this);
  G_Units->viewport()->installEventFilter(this);
  L_Units = label_for(body, "L_Units", G_Units);
  body_layout->addWidget(L_Units);
  body_layout->addWidget(G_Units, 1);

  // Two rows, so the longest captions of any language leave the window
  // narrow enough for a laptop at 150 %: what is looked at, then what is sent.
  auto* action_grid = new QGridLayout;
  Btn_ProbeAll = body_button(body, "Btn_ProbeAll");
  Btn_SelectChanged = body_button(body, "Btn_SelectChanged");
  Btn_SelectFailed = body_button(body, "Btn_SelectFailed");
  Btn_UpdateSelected = body_button(body, "Btn_UpdateSelected");
  Btn_RetryFailed = body_button(body, "Btn_RetryFailed");
  Btn_Stop = body_button(body, "Btn_Stop");
  const std::array<QPushButton*, 6> actions{Btn_ProbeAll,       Btn_SelectChanged, Btn_SelectFailed,
                                            Btn_UpdateSelected, Btn_RetryFailed,   Btn_Stop};
  // Six buttons in two rows of three: i / 3 gives the row and i % 3 the column, so
  // Btn_UpdateSelected, the fourth, lands at row 1, column 0.
  for (std::size_t i = 0; i < actions.size(); ++i)
    action_grid->addWidget(actions[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
  // An empty fourth column takes the spare width, so the buttons keep their own size on the left.
  action_grid->setColumnStretch(3, 1);
  body_layout->addLayout(action_grid);

  auto* option_row = new QHBoxLayout;
  CB_Update_Options = new QComboBox(body);
  CB_Update_Options->setObjectName("CB_Update_Options");
  L_Update_Option = label_for(body, "L_Update_Option", CB_Update_Options);
  CB_Update_Option_Read_Back = new QCheckBox(body);
  CB_Update_Option_Read_Back->setObjectName("CB_Update_Option_Read_Back");
  CB_Update_Option_Read_Back->setChecked(true);
  option_row->addWidget(L_Update_Option);
  option_row->addWidget(CB_Update_Options);
  option_row->addWidget(CB_Update_Option_Read_Back);
  option_row->addStretch();
  body_layout->addLayout(option_row);

  L_Status = new QLabel(body);
  L_Status->setObjectName("L_Status");
  L_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body_layout->addWidget(L_Status);
  layout->addWidget(body, 1);

  auto buttons = add_button_strip(this, "Btn_Open", "Btn_Close");
  Btn_Open = buttons.first;
  Btn_Close = buttons.second;
  // Enter in the list opens its row; no button is pressed by Enter alone,
  // so a slip of the hand starts no update.
  Btn_Open->setDefault(false);
  Btn_Open->setAutoDefault(false);
  Btn_Close->setAutoDefault(false);
  Btn_Report = add_side_button(buttons, "Btn_Report", CB_Update_Option_Read_Back);
  Btn_Report->setAutoDefault(false);

  // The tab order runs through the find row, the list, the action buttons and then the update
  // options.
  setTabOrder(CB_Filter, E_Search);
  setTabOrder(E_Search, CB_Sort);
  setTabOrder(CB_Sort, G_Units);
  setTabOrder(G_Units, Btn_ProbeAll);
  setTabOrder(Btn_ProbeAll, Btn_SelectChanged);
  setTabOrder(Btn_SelectChanged, Btn_SelectFailed);
  setTabOrder(Btn_SelectFailed, Btn_UpdateSelected);
  setTabOrder(Btn_UpdateSelected, Btn_RetryFailed);
  setTabOrder(Btn_RetryFailed, Btn_Stop);
  setTabOrder(Btn_Stop, CB_Update_Options);
  setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);

  // activated fires only for the user's choice, not for fill_choices setting the index; index 0
  // clears the filter.
  connect(CB_Filter, &QComboBox::activated, this, [this](int index) {
    logic_.set_filter(index <= 0
                          ? std::nullopt
                          : std::optional<UnitState>(kUnitStates[static_cast<std::size_t>(index - 1)]));
  });
  connect(E_Search, &QLineEdit::textChanged, this,
          [this](const QString& text) { logic_.set_search(s(text)); });
  // Two entries per column, the even one ascending and the odd one descending, so index 5 sorts
  // column 2 in descending order.
  connect(CB_Sort, &QComboBox::activated, this,
          [this](int index) { logic_.sort_by(static_cast<SiteColumn>(index / 2), index % 2 == 0); });
  connect(G_Units->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) {
            // Setting the index in code does not fire activated, so the box follows the header
            // without a second sort.
            CB_Sort->setCurrentIndex(column * 2 + (order == Qt::DescendingOrder ? 1 : 0));
            logic_.sort_by(static_cast<SiteColumn>(column), order == Qt::AscendingOrder);
          });
  connect(G_Units, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    // A double click on an editable address cell starts its editor; anywhere else it opens the
    // row.
    if (column != kAddressNowColumn || !(G_Units->item(row, column)->flags() & Qt::ItemIsEditable))
      open_row(row);
  });
  // cellChanged also fires while rows are filled; address_edited ignores those through filling_.
  connect(G_Units, &QTableWidget::cellChanged, this, &TFSite::address_edited);
  // Each selection change recomputes which buttons can be pressed.
  connect(G_Units->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFSite::set_buttons);
  connect(Btn_ProbeAll, &QPushButton::clicked, this, [this] { logic_.Probe_All(); });
  connect(Btn_SelectChanged, &QPushButton::clicked, this, [this] { logic_.Select(Selection::Changed); });
  connect(Btn_SelectFailed, &QPushButton::clicked, this, [this] { logic_.Select(Selection::Failed); });
  connect(Btn_RetryFailed, &QPushButton::clicked, this, [this] { logic_.Retry_Failed(); });
  connect(Btn_UpdateSelected, &QPushButton::clicked, this,
          [this] { logic_.Update_Selected(selected_units()); });
  connect(Btn_Stop, &QPushButton::clicked, this, [this] { logic_.Stop(); });
  connect(Btn_Report, &QPushButton::clicked, this, [this] { logic_.Site_Report(); });
  connect(Btn_Open, &QPushButton::clicked, this, [this] { open_row(G_Units->currentRow()); });
  connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
  connect(CB_Update_Options, &QComboBox::currentIndexChanged, this,
          [this](int index) { logic_.Update_Option_Index = std::max(index, 0); });
  connect(CB_Update_Option_Read_Back, &QCheckBox::toggled, this,
          [this](bool checked) { logic_.Update_Read_Back = checked; });

  text_rows_ = {{this, text_id::kSiteReportSite},
                {P_Title->L_SW_Desc, text_id::kSiteButtonHint},
                {L_Filter, text_id::kSiteFilter},
                {L_Search, text_id::kSiteSearch},
                {L_Sort, text_id::kSiteSort},
                {L_Units, text_id::kSiteUnits},
                {Btn_ProbeAll, text_id::kSiteProbeAll},
                {Btn_SelectChanged, text_id::kSiteSelectChanged},
                {Btn_SelectFailed, text_id::kSiteSelectFailed},
                {Btn_UpdateSelected, text_id::kSiteUpdateSelected},
                {Btn_RetryFailed, text_id::kSiteRetryFailed},
                {Btn_Stop, text_id::kSiteStop},
                {L_Update_Option, 814},
                {CB_Update_Options, text_id::kNone, 832},
                {CB_Update_Option_Read_Back, 818, 833},
                {Btn_Report, text_id::kSiteReportButton},
                {Btn_Open, text_id::kSiteOpen},
                {Btn_Close, text_id::kSiteClose}};
  // Hands the window to the logic before Set_Lang fills the rows from it.
  logic_.set_view(this);
  // The opening size before the first showing; showEvent sizes the window again at every showing.
  resize(kPreferredSize);
  Set_Lang();
}

void TFSite::Set_Lang() {
  apply_texts(text_rows_, catalogue_);
  // Both choice boxes and the headings are rebuilt in the new language before the rows are
  // refilled.
  fill_choices();
  show_rows();
}

void TFSite::fill_choices() {
  // The indices are saved first because clear resets them; -1 from an empty box counts as 0.
  const int filter = std::max(CB_Filter->currentIndex(), 0);
  const int sort = std::max(CB_Sort->currentIndex(), 0);
  const int option = logic_.Update_Option_Index;
  QSignalBlocker block_filter(CB_Filter);
  QSignalBlocker block_sort(CB_Sort);
  // Blocked so that clearing the options box does not write -1, stored as 0, into the logic's
  // chosen option.
  QSignalBlocker block_options(CB_Update_Options);
  CB_Filter->clear();
  CB_Filter->addItem(q(catalogue_.text(text_id::kSiteFilterAll)));
  for (UnitState state : kUnitStates)
    CB_Filter->addItem(q(catalogue_.text(unit_state_text(state))));
  CB_Filter->setCurrentIndex(filter);
  CB_Sort->clear();
  QStringList headings;
  for (std::size_t c = 0; c < kSiteColumnCount; ++c) {
    const QString heading = q(logic_.heading(static_cast<SiteColumn>(c)));
    headings << heading;
    // Each heading appears twice, with an up and then a down triangle, in the even and odd order
    // the activated handler decodes.
    CB_Sort->addItem(heading + u" \u25B2"_s);
    CB_Sort->addItem(heading + u" \u25BC"_s);
  }
  CB_Sort->setCurrentIndex(sort);
  // The table's headings are the same texts as the sort choices.
  G_Units->setHorizontalHeaderLabels(headings);
  CB_Update_Options->clear();
  for (int index : {815, 816, 817})
    CB_Update_Options->addItem(q(catalogue_.text(index)));
  CB_Update_Options->setCurrentIndex(option);
}

void TFSite::showEvent(QShowEvent* event) {
  // A name chosen in an earlier showing is dropped, so only an Open during this showing leaves
  // one.
  chosen_.clear();
  logic_.FormShow();
  // The options are set from the logic, which keeps them between showings.
  CB_Update_Options->setCurrentIndex(logic_.Update_Option_Index);
  CB_Update_Option_Read_Back->setChecked(logic_.Update_Read_Back);
  G_Units->resizeColumnsToContents();
  // A long name or log line keeps its column no wider than this: the cell
  // ends in an ellipsis and its tool tip holds the whole text.
  QHeaderView* header = G_Units->horizontalHeader();
  for (int c = 0; c < header->count(); ++c)
    header->resizeSection(
        c, std::min(header->sectionSize(c), std::max(kWidestColumn, header->sectionSizeHint(c))));
  // Wide enough for every column when the screen has room for them.
  const int table_width = G_Units->horizontalHeader()->length() + 2 * G_Units->frameWidth() +
                          G_Units->verticalScrollBar()->sizeHint().width();
  // The width is the larger of 1120 and the table plus margins, and the height is 600; both are
  // then kept 40 by 60 pixels inside the free screen area. A table 1318 wide gives 1342, which a
  // 1280 × 720 free area cuts to 1240 × 600.
  QSize wanted(std::max(kPreferredSize.width(), table_width + kBodyMargins), kPreferredSize.height());
  if (QScreen* screen = this->screen())
    wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
  resize(wanted);
  QDialog::showEvent(event);
  // Each showing starts at the filter, the first control, with the first
  // row current, so the same keys do the same thing every time.
  if (G_Units->rowCount() > 0) G_Units->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
  CB_Filter->setFocus(Qt::OtherFocusReason);
}

void TFSite::show_rows() {
  // The selection is remembered by unit, not by row, so it follows its units when filtering or
  // sorting moves them.
  std::vector<std::size_t> selected = selected_units();
  const std::vector<std::size_t>& shown = logic_.shown();
  // Every unit starts at -1, meaning no row, and units the filter hides keep that value.
  row_of_unit_.assign(logic_.unit_count(), -1);
  // filling_ keeps cellChanged from treating the cells set below as typed addresses.
  filling_ = true;
  // Existing items are reused by fill_row; only new rows get fresh items.
  G_Units->setRowCount(static_cast<int>(shown.size()));
  for (std::size_t r = 0; r < shown.size(); ++r) {
    row_of_unit_[shown[r]] = static_cast<int>(r);
    fill_row(static_cast<int>(r), shown[r]);
  }
  filling_ = false;
  // Units that are now hidden drop out of the selection.
  select_units(selected);
  L_Count->setText(q(logic_.shown_count()));
  set_buttons();
}

void TFSite::fill_row(int row, std::size_t unit) {
  const SiteRow shown = logic_.row(unit);
  // The old filling_ is kept so a call from show_rows leaves it set, while a call from show_row
  // clears it again afterwards.
  const bool was_filling = filling_;
  filling_ = true;
  for (int c = 0; c < static_cast<int>(kSiteColumnCount); ++c) {
    QTableWidgetItem* item = G_Units->item(row, c);
    // Items are made once per cell and then reused, so a refill changes the texts in place.
    if (!item) {
      item = new QTableWidgetItem;
      G_Units->setItem(row, c, item);
    }
    const auto column = static_cast<std::size_t>(c);
    item->setText(q(shown.cells[column]));
    // A cell with no tip of its own shows its full text as the tip, for cells cut short by a
    // narrow column.
    item->setToolTip(q(shown.tips[column].empty() ? shown.cells[column] : shown.tips[column]));
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only the current-address cell can be edited, and only when the logic allows it for this
    // unit.
    if (c == kAddressNowColumn && shown.address_editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    QFont font = G_Units->font();
    // Italic marks an address the user typed; bold marks the configured address when the row's
    // moves flag is set.
    font.setItalic(c == kAddressNowColumn && shown.address_typed);
    font.setBold(c == kConfiguredColumn && shown.moves);
    item->setFont(font);
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(unit));
  }
  filling_ = was_filling;
}

void TFSite::show_row(std::size_t unit) {
  // A unit the filter hides has no row and is not drawn, but the buttons are still recomputed.
  if (unit < row_of_unit_.size() && row_of_unit_[unit] >= 0) fill_row(row_of_unit_[unit], unit);
  set_buttons();
}

// -1 for a unit past the list or one with no row.
int TFSite::row_of(std::size_t unit) const { return unit < row_of_unit_.size() ? row_of_unit_[unit] : -1; }

void TFSite::show_running(bool running) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           CB_Filter, E_Search, CB_Sort, Btn_ProbeAll, Btn_SelectChanged, Btn_SelectFailed,
           Btn_UpdateSelected, Btn_RetryFailed, CB_Update_Options, CB_Update_Option_Read_Back, Btn_Report,
           Btn_Open, Btn_Close})
    w->setEnabled(!running);
  // Sorting and editing are locked during a run, so rows are neither reordered nor typed into
  // while it goes on.
  G_Units->horizontalHeader()->setSectionsClickable(!running);
  G_Units->setEditTriggers(running ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
  Btn_Stop->setEnabled(running);
  // Stop takes the focus while running, since the control that had it may now be disabled;
  // afterwards set_buttons corrects the blanket enabling for Retry, Update Selected, Open and
  // Stop.
  if (running)
    Btn_Stop->setFocus(Qt::OtherFocusReason);
  else
    set_buttons();
}

void TFSite::show_status(const std::string& text) { L_Status->setText(q(text)); }

void TFSite::select_units(const std::vector<std::size_t>& units) {
  QItemSelection selection;
  for (std::size_t unit : units)
    if (int row = row_of(unit); row >= 0)
      selection.select(G_Units->model()->index(row, 0),
                       G_Units->model()->index(row, static_cast<int>(kSiteColumnCount) - 1));
  // ClearAndSelect replaces the whole selection in one step; units with no row are skipped.
  G_Units->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  // The first unit's row becomes current without changing the selection, so the keyboard starts
  // from it.
  if (!units.empty() && row_of(units.front()) >= 0)
    G_Units->selectionModel()->setCurrentIndex(G_Units->model()->index(row_of(units.front()), 0),
                                               QItemSelectionModel::NoUpdate);
}

std::vector<std::size_t> TFSite::selected_units() const {
  std::vector<int> rows;
  for (const QModelIndex& index : G_Units->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // The rows are sorted so the units come back in the order shown, not in the order they were
  // picked.
  std::ranges::sort(rows);
  std::vector<std::size_t> units;
  const std::vector<std::size_t>& shown = logic_.shown();
  for (int row : rows)
    if (static_cast<std::size_t>(row) < shown.size()) units.push_back(shown[static_cast<std::size_t>(row)]);
  return units;
}

void TFSite::set_buttons() {
  // During a run, show_running alone sets these buttons.
  if (logic_.running()) return;
  Btn_RetryFailed->setEnabled(logic_.can_retry());
  Btn_UpdateSelected->setEnabled(G_Units->selectionModel()->hasSelection());
  const int row = G_Units->currentRow();
  // Open is enabled only for a current row whose unit the logic can open, that is, when open gives
  // a name.
  Btn_Open->setEnabled(row >= 0 && logic_.open(logic_.shown()[static_cast<std::size_t>(row)]).has_value());
  Btn_Stop->setEnabled(false);
}

void TFSite::open_row(int row) {
  // Ignored during a run and for -1 or a row past the list, as Enter with no current row gives.
  if (logic_.running() || row < 0 || static_cast<std::size_t>(row) >= logic_.shown().size()) return;
  if (auto name = logic_.open(logic_.shown()[static_cast<std::size_t>(row)])) {
    // Opening closes the dialog with accept, leaving the unit's name in chosen_.
    chosen_ = *name;
    accept();
  }
}

void TFSite::address_edited(int row, int column) {
  // Changes made while filling, changes to other columns and rows past the list are ignored.
  if (filling_ || column != kAddressNowColumn || static_cast<std::size_t>(row) >= logic_.shown().size())
    return;
  // After the editor has closed: a refusal shows a message box, which must
  // not open while the table is still in the middle of closing its editor.
  const std::size_t unit = logic_.shown()[static_cast<std::size_t>(row)];
  const std::string text = s(G_Units->item(row, column)->text());
  // The unit and the text are copied into the call, since the row may be refilled before it runs.
  QTimer::singleShot(0, this, [this, unit, text] { logic_.type_address(unit, text); });
}

void TFSite::show_line_test(const OpenConfiguration& conf) {
  // Nothing happens while line_test_ is null.
  if (line_test_) line_test_->test(conf);
}

void TFSite::show_row_menu(int row, QPoint at) {
  // No menu appears during a run, or for a row that is -1 or past the list, as a right click below
  // the last row gives.
  if (logic_.running() || row < 0 || static_cast<std::size_t>(row) >= logic_.shown().size()) return;
  const std::size_t unit = logic_.shown()[static_cast<std::size_t>(row)];
  QMenu menu(this);
  menu.setObjectName("M_Row");
  QAction* test = menu.addAction(q(catalogue_.text(text_id::kLineButton)));
  test->setObjectName("MI_TestLine");
  // Testing the line is offered only for a unit the logic can open.
  test->setEnabled(logic_.open(unit).has_value());
  // The position is in viewport coordinates and is mapped to the screen for the menu.
  if (menu.exec(G_Units->viewport()->mapToGlobal(at)) == test) logic_.Test_Line(unit);
}

bool TFSite::eventFilter(QObject* watched, QEvent* event) {
  // The row's menu: by the mouse where it points, by the menu key or
  // Shift+F10 at the current row.
  if (event->type() == QEvent::ContextMenu && (watched == G_Units || watched == G_Units->viewport())) {
    auto* menu_event = static_cast<QContextMenuEvent*>(event);
    // A mouse event counts only when it comes from the viewport, whose positions are its own;
    // otherwise the menu opens at the bottom left of the current row's first cell.
    const bool by_mouse = menu_event->reason() == QContextMenuEvent::Mouse && watched == G_Units->viewport();
    const int row = by_mouse ? G_Units->rowAt(menu_event->pos().y()) : G_Units->currentRow();
    // The row is clamped to 0 only to place the menu; show_row_menu still refuses -1.
    const QRect cell = G_Units->visualRect(G_Units->model()->index(std::max(row, 0), 0));
    show_row_menu(row, by_mouse ? menu_event->pos() : cell.bottomLeft());
    return true;
  }
  if (watched == G_Units && event->type() == QEvent::KeyPress && G_Units->hasFocus()) {
    const auto* key_event = static_cast<QKeyEvent*>(event);
    // Shift+F10 is also caught as a key press and shows the same menu at the current cell.
    if (key_event->key() == Qt::Key_F10 && key_event->modifiers() == Qt::ShiftModifier) {
      show_row_menu(G_Units->currentRow(), G_Units->visualRect(G_Units->currentIndex()).bottomLeft());
      return true;
    }
  }
  // An address being typed takes its own Enter: its editor has the focus.
  if (watched == G_Units && event->type() == QEvent::KeyPress && G_Units->hasFocus()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter opens the current row and is consumed, so the table itself does nothing with it.
      open_row(G_Units->currentRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFSite::reject() {
  // Escape or the title bar's close button during a run stops the run and keeps the window open.
  if (logic_.running()) {
    logic_.Stop();
    return;
  }
  QDialog::reject();
}

} // namespace lw::ui
