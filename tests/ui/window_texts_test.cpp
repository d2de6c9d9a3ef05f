/*
 * Checks that every window's controls show the catalogue texts of their expected indices once the
 * shipped German language file is chosen. InShippedLanguage builds the program over a fresh folder
 * holding that file, loads it into the catalogue, asks the main window to change language, and
 * calls Set_Lang itself on windows marked as skipped by a change. Each control's caption and tool
 * tip are then compared three ways: against the hand-written kWindows table, against each window's
 * own text rows, and against the English texts to catch leftovers. Further tests cover the About
 * window, the numbered group headers, and the order in which windows receive a language change.
 */
#include "core/text.h"
#include "core/text_ids.h"
#include "core/text_table.h"
#include "ui/about_window.h"
#include "ui/boot_dialog.h"
#include "ui/collapsible_group.h"
#include "ui/dmx_editor.h"
#include "ui/duplicate_conf_dialog.h"
#include "ui/line_test_window.h"
#include "ui/main_window.h"
#include "ui/new_project_dialog.h"
#include "ui/open_conf_dialog.h"
#include "ui/par_gen_editor.h"
#include "ui/sheet_conf_dialog.h"
#include "ui/site_window.h"
#include "ui/soft_options_dialog.h"
#include "ui_fixture.h"
#include "window_logic/startup.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>
#include <set>
#include <vector>

namespace stdfs = std::filesystem;
using lw::test::UiFixture;
using lw::text_id::kNone;
using namespace Qt::StringLiterals;

namespace {

// The window's title, a tab page's tab text, or the control's own text.
QString caption(QWidget* widget) {
  // A window answers with its title, so a table row named after the window itself checks the
  // title, even when the window is also a label or button subclass.
  if (widget->isWindow()) return widget->windowTitle();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  // Only a control that is neither a label nor a button gets here; the nearest tab widget above it
  // decides, and a widget that is not one of its pages gets indexOf's -1.
  for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) return tabs->tabText(tabs->indexOf(widget));
  // Anything else has no caption, so its row must carry kNone as the caption index.
  return {};
}

// Every control's catalogue texts, by object name, written out apart from the
// windows so that a wrong index or a missing row in a window shows.
struct Expected {
  // Object name, looked up among the window's own controls by control(); a name equal to the
  // window's own selects the window.
  const char* control;
  // Catalogue index of the caption; kNone demands an empty caption rather than skipping the check.
  int caption;
  // Catalogue index of the tool tip; the default kNone demands an empty tool tip.
  int hint = kNone;
};
struct WindowTexts {
  // Object name of the window, as found by InShippedLanguage::window.
  const char* window;
  std::vector<Expected> rows;
};

// One entry per window that has texts; everyRowOfTheWindowsIsApplied requires the program to list
// exactly this many such windows.
const WindowTexts kWindows[] = {
    {"FLoomworkeFirmWare",
     {{"L_Begin", 0},
      {"L_Step_1", 1},
      {"L_Step_2", 2},
      {"L_Step_3", 3},
      {"L_Step_4", 4},
      {"L_Step_5", 5},
      {"L_Step_6", 6},
      {"L_Step_7", 7},
      {"L_Step_8", 8},
      {"Btn_Info", kNone, 12},
      {"Btn_Opz", kNone, 13},
      {"Btn_Close", kNone, 14},
      {"Btn_New", 15, 22},
      {"Btn_Open", 16, 23},
      {"Btn_Sheet", 219, 220},
      {"Btn_Site", lw::text_id::kSiteButton, lw::text_id::kSiteButtonHint},
      {"Btn_LineTest", lw::text_id::kLineButton, lw::text_id::kLineButtonHint},
      {"Btn_CreateBin", 17, 26},
      {"Btn_Prm_Gen", 20, 24},
      {"Btn_DMX_Default", 21, 25}}},
    {"FNew_Project",
     {{"FNew_Project", 100},
      {"L_SW_Desc", 101},
      {"Label1", 102},
      {"Btn_OK", 103, 109},
      {"Btn_Cancel", 104, 110},
      {"E_New_Proj", kNone, 108},
      {"Btn_FromImage", 1250, 1251}}},
    {"FOpenConf",
     {{"FOpenConf", 200},
      {"L_SW_Desc", 201},
      {"Label1", 202},
      {"Btn_OK", 203, 206},
      {"Btn_Cancel", 204, 207},
      {"ListBox1", kNone, 205},
      {"Btn_Duplicate", 208, 209},
      {"Btn_Export", 1230, 1231},
      {"Btn_Import", 1232, 1233}}},
    {"FDuplicateConf",
     {{"FDuplicateConf", 210},
      {"L_SW_Desc", 211},
      {"L_Source", 212},
      {"Label1", 213},
      {"E_New_Name", kNone, 214},
      {"Btn_OK", 215, 217},
      {"Btn_Cancel", 216, 218}}},
    {"FSheetConf",
     {{"FSheetConf", 221},
      {"L_SW_Desc", 222},
      {"L_Template", 223},
      {"CB_Template", kNone, 224},
      {"L_Sheet", 225},
      {"E_Sheet", kNone, 226},
      {"Btn_Browse", 227, 228},
      {"CB_Replace", 229, 230},
      {"L_Plan", 256},
      {"Grid_Plan", kNone, 255},
      {"L_Notes", 242},
      {"M_Notes", kNone, 257},
      {"Btn_Create", 243, 244},
      {"Btn_Cancel", 245, 246}}},
    {"FSoftOptions",
     {{"FSoftOptions", 300},
      {"L_SW_Desc", 301},
      {"TS_Language", 302},
      {"TS_Con_Options", 303},
      {"TS_Soft_Settings", 319},
      {"L_Sel_Lang", 304},
      {"Btn_Prev", 307},
      {"Btn_Next", 308},
      {"CB_En_Con", 309},
      {"CB_Update", 310},
      {"Btn_Check_Update", 311},
      {"Btn_OK", 312},
      {"Btn_Cancel", 313},
      {"CB_Soft_Set_Jump_Table", 320},
      {"CB_DoubleClick_Auto_Size", 321}}},
    {"FSite",
     {{"FSite", lw::text_id::kSiteReportSite},
      {"L_SW_Desc", lw::text_id::kSiteButtonHint},
      {"L_Filter", lw::text_id::kSiteFilter},
      {"L_Search", lw::text_id::kSiteSearch},
      {"L_Sort", lw::text_id::kSiteSort},
      {"L_Units", lw::text_id::kSiteUnits},
      {"Btn_ProbeAll", lw::text_id::kSiteProbeAll},
      {"Btn_SelectChanged", lw::text_id::kSiteSelectChanged},
      {"Btn_SelectFailed", lw::text_id::kSiteSelectFailed},
      {"Btn_UpdateSelected", lw::text_id::kSiteUpdateSelected},
      {"Btn_RetryFailed", lw::text_id::kSiteRetryFailed},
      {"Btn_Stop", lw::text_id::kSiteStop},
      {"L_Update_Option", 814},
      {"CB_Update_Options", kNone, 832},
      {"CB_Update_Option_Read_Back", 818, 833},
      {"Btn_Report", lw::text_id::kSiteReportButton},
      {"Btn_Open", lw::text_id::kSiteOpen},
      {"Btn_Close", lw::text_id::kSiteClose}}},
    {"FLineTest",
     {{"FLineTest", lw::text_id::kLineTitle},
      {"L_SW_Desc", lw::text_id::kLineButtonHint},
      {"L_Port", lw::text_id::kLinePort},
      {"L_ThisTest", lw::text_id::kLineThisTest},
      {"L_Baud", lw::text_id::kLineBaud},
      {"L_Parity", lw::text_id::kLineParity},
      {"L_StopBits", lw::text_id::kLineStopBits},
      {"L_Slave", lw::text_id::kLineSlave},
      {"Btn_Reset", lw::text_id::kLineReset, lw::text_id::kLineResetHint},
      {"L_Registers", lw::text_id::kLineRegisters},
      {"CB_Input", lw::text_id::kLineInputRegisters},
      {"CB_EverySecond", lw::text_id::kLineEverySecond},
      {"Btn_Read", lw::text_id::kLineRead, lw::text_id::kLineReadHint},
      {"L_Value", lw::text_id::kLineWriteValue},
      {"Btn_Write", lw::text_id::kLineWrite, lw::text_id::kLineWriteHint},
      {"Btn_Find", lw::text_id::kLineFind, lw::text_id::kLineFindHint},
      {"Btn_Cancel", lw::text_id::kLineCancel},
      {"Btn_Close", lw::text_id::kLineClose}}},
    {"FDMXDefVal", {{"FDMXDefVal", 500}, {"L_SW_Desc", 501}, {"Btn_OK", 502, 511}, {"Btn_Cancel", 503, 512}}},
    {"FBoot",
     {{"FBoot", 802},
      {"L_SW_Desc", 803},
      {"L_IP_Address", 806},
      {"E_IP1", kNone, 821},
      {"E_IP2", kNone, 822},
      {"E_IP3", kNone, 823},
      {"E_IP4", kNone, 824},
      {"L_Update_Option", 814},
      {"CB_Update_Options", kNone, 832},
      {"CB_Update_Option_Read_Back", 818, 833},
      {"Btn_Cancel", 819, 834},
      {"Btn_Update", 820, 835}}},
    {"FParGen2",
     {{"FParGen2", 1000},
      {"L_SW_Desc", 1001},
      {"L_DMX_DMX", 1007},
      {"CB_DMX_DMX", kNone, 1008},
      {"L_DMX_ChannelNum", 1009},
      {"E_DMX_ChannelNum", kNone, 1010},
      {"CB_DMX_EndLineRes", 1143, 1144},
      {"L_ModbusSlave_Serial", 1080},
      {"CB_ModbusSlave_Serial", kNone, 1081},
      {"L_ModbusSlave_Baudrate", 1082},
      {"CB_ModbusSlave_Baudrate", kNone, 1083},
      {"L_ModbusSlave_Parity", 1084},
      {"CB_ModbusSlave_Parity", kNone, 1085},
      {"L_ModbusSlave_StopBits", 1086},
      {"CB_ModbusSlave_StopBits", kNone, 1087},
      {"L_ModbusSlave_IDDevice", 1088},
      {"E_ModbusSlave_IDDevice", kNone, 1089},
      {"CB_Modbus_Slave_MapDMX", 1141, 1142},
      {"L_Ethernet_IP", 1095},
      {"E_Ethernet_IP1", kNone, 1096},
      {"E_Ethernet_IP2", kNone, 1097},
      {"E_Ethernet_IP3", kNone, 1098},
      {"E_Ethernet_IP4", kNone, 1099},
      {"L_Ethernet_SM", 1100},
      {"E_Ethernet_SM1", kNone, 1101},
      {"E_Ethernet_SM2", kNone, 1102},
      {"E_Ethernet_SM3", kNone, 1103},
      {"E_Ethernet_SM4", kNone, 1104},
      {"CB_Ethernet_En_GAT", 1105, 1106},
      {"E_Ethernet_GAT1", kNone, 1107},
      {"E_Ethernet_GAT2", kNone, 1108},
      {"E_Ethernet_GAT3", kNone, 1109},
      {"E_Ethernet_GAT4", kNone, 1110},
      {"Btn_OK", 1002, 1004},
      {"Btn_Cancel", 1003, 1005}}},
};

// The program's windows after a change to a shipped language; the windows a
// change skips apply theirs as their showing does.
struct InShippedLanguage : UiFixture {
  // The prepare step runs inside UiFixture's constructor before the Application is made, so the
  // language file already sits in the folder when the program starts.
  InShippedLanguage()
      : UiFixture([](const lw::test::TempDir& dir) {
          // The LANGUAGE directory must exist first, because copy_file does not create parent
          // directories.
          stdfs::create_directories(dir.file("LANGUAGE"));
          stdfs::copy_file(LOOMWORK_SOURCE "/LANGUAGE/Deutsch.lng", dir.file("LANGUAGE/Deutsch.lng"));
        }) {
    // Only the name is set here; nothing changes until the file is loaded into the catalogue
    // below.
    app->settings.Language_Name = "Deutsch";
    // An empty optional means the file loaded; the first test fails at once otherwise, since every
    // comparison would then be against English.
    problem = lw::load_chosen_language(app->catalogue, app->folders.Language_Dir, app->settings);
    // The main window's change is what carries the new texts on to the windows in language_order.
    app->FLoomworkeFirmWare->Change_Language();
    // Windows marked Skips would only take their texts when shown, so Set_Lang is called here to
    // give them the state their showing would.
    for (const auto& w : app->windows())
      if (w.texts && w.language == lw::ui::LanguageChange::Skips) w.texts->Set_Lang();
  }
  // Captions are compared with the catalogue text unchanged, '&' marks included, as labels and
  // buttons hold them.
  QString text(int index) const { return QString::fromStdString(app->catalogue.text(index)); }
  // A tool tip shows its text without the '&' of an Alt key.
  QString hint(int index) const {
    return QString::fromStdString(lw::without_access_key(app->catalogue.text(index)));
  }
  // Returns nullptr when no window has that object name; the caller reports the missing name.
  QWidget* window(const char* name) const {
    for (const auto& w : app->windows())
      if (w.widget->objectName() == QLatin1String(name)) return w.widget;
    return nullptr;
  }
  // Set by the constructor; an error text when the chosen language could not be loaded.
  std::optional<std::string> problem;
};

// The window's own control of that name; a dialog the window owns holds
// controls of its own.
QWidget* control(QWidget* window, const char* name) {
  // Lets a table row named after the window check the window's own title.
  if (window->objectName() == QLatin1String(name)) return window;
  auto found = window->findChildren<QWidget*>(QLatin1String(name));
  // Controls whose top-level window is a dialog the window owns are dropped, so a same-named
  // control in such a dialog is neither matched nor counted.
  found.removeIf([window](QWidget* w) { return w->window() != window; });
  // Zero matches or duplicates give nullptr, so the test fails with the control's name instead of
  // checking an arbitrary one.
  return found.size() == 1 ? found.front() : nullptr;
}

} // namespace

class WindowTextsTest : public QObject {
  Q_OBJECT
private slots:
  // Walks kWindows and checks each control's caption and tool tip against the German text of its
  // expected index.
  void everyControlShowsTheTextOfItsIndex() {
    InShippedLanguage f;
    QVERIFY(!f.problem);
    lw::TextTable english;
    english.Fill_English_Texts();
    // rows counts every index checked, caption and hint alike; translated counts those whose
    // German text differs from the English one.
    int rows = 0, translated = 0;
    for (const WindowTexts& expected : kWindows) {
      QWidget* window = f.window(expected.window);
      QVERIFY2(window, expected.window);
      for (const Expected& row : expected.rows) {
        QWidget* widget = control(window, row.control);
        QVERIFY2(widget, row.control);
        // Both indices of a row count toward the ratio; a row with a caption and a hint adds two.
        for (int index : {row.caption, row.hint}) {
          if (index == kNone) continue;
          ++rows;
          // The comparison yields a bool, adding one for each index German words differently. With
          // 200 indices checked, at least 151 must differ for the final check, translated * 4 >
          // rows * 3, to pass.
          translated += english.Get(index) != f.app->catalogue.text(index);
        }
        // A row with kNone expects an empty caption, so a control that shows text the table does
        // not list fails here.
        QCOMPARE(caption(widget), row.caption == kNone ? QString() : f.text(row.caption));
        QCOMPARE(widget->toolTip(), row.hint == kNone ? QString() : f.hint(row.hint));
      }
    }
    // Proof that the check could fail: most texts differ from English.
    QVERIFY2(translated * 4 > rows * 3, qPrintable(QString::number(translated)));
  }

  // Checks the windows' own text rows rather than the hand-written table, so an index a window
  // applies but the table lacks is still compared.
  void everyRowOfTheWindowsIsApplied() {
    InShippedLanguage f;
    int windows = 0;
    for (const auto& w : f.app->windows()) {
      // Windows without a texts object have no rows and are not counted.
      if (!w.texts) continue;
      ++windows;
      // An empty row list would let the loop below pass without checking anything.
      QVERIFY(!w.texts->text_rows().empty());
      for (const lw::ui::TextRow& row : w.texts->text_rows()) {
        if (row.caption != kNone) QCOMPARE(caption(row.widget), f.text(row.caption));
        if (row.hint != kNone) QCOMPARE(row.widget->toolTip(), f.hint(row.hint));
      }
    }
    // The table and the program must name the same number of text-bearing windows, so neither can
    // drop a window unnoticed.
    QCOMPARE(windows, int(std::size(kWindows)));
  }

  // Collects the English texts that German replaces, then fails if any control still shows one of
  // them as its caption or tool tip.
  void noControlKeepsAnEnglishCatalogueText() {
    InShippedLanguage f;
    lw::TextTable english;
    english.Fill_English_Texts();
    std::set<QString> untranslated;
    // Empty English texts are left out, so an empty caption or tool tip never counts as
    // untranslated; texts worded the same in both languages are left out as well.
    for (int index = 0; index < lw::kTextCount; ++index)
      if (!english.Get(index).empty() && english.Get(index) != f.app->catalogue.text(index))
        untranslated.insert(QString::fromStdString(english.Get(index)));
    // The configuration labels keep the language they were composed in.
    const QStringList kept = {u"L_Name_Conf"_s, u"L_Name_Conf_L2"_s};
    // Each window's descendants are searched, owned dialogs included, and the window itself is
    // added in front so its title is checked too.
    for (const auto& w : f.app->windows()) {
      QList<QWidget*> widgets = w.widget->findChildren<QWidget*>();
      widgets.prepend(w.widget);
      for (QWidget* widget : widgets) {
        // These two labels are exempt because they keep the language they were composed in.
        if (kept.contains(widget->objectName())) continue;
        for (const QString& shown : {caption(widget), widget->toolTip()})
          QVERIFY2(!untranslated.count(shown), qPrintable(widget->objectName() + u": "_s + shown));
      }
    }
  }

  // The About window's names are the catalogue's, in the chosen language.
  void theAboutWindowSpeaksTheChosenLanguage() {
    // Checks the title and the four name labels against the catalogue, then that each value label
    // starts right of every name label.
    InShippedLanguage f;
    auto* about = f.app->FAbout;
    // Shown before the checks, so the positions compared below are those of the shown window.
    about->show();
    QCOMPARE(about->windowTitle(), f.text(lw::text_id::kAboutTitle));
    const std::pair<QLabel*, int> names[] = {{about->Label6, lw::text_id::kAboutSoftwareCode},
                                             {about->Label3, lw::text_id::kAboutVersion},
                                             {about->Label8, lw::text_id::kAboutDocumentCode},
                                             {about->Label5, lw::text_id::kAboutLanguageVersion}};
    int translated = 0;
    for (const auto& [label, index] : names) {
      QCOMPARE(label->text(), f.text(index));
      // Compared with the raw English table, so an entry missing from the German file, which would
      // show English, counts as untranslated.
      translated += f.text(index) != QString::fromUtf8(lw::kEnglishTexts[static_cast<std::size_t>(index)]);
    }
    // Proof that the check could fail: German words most of them otherwise.
    QVERIFY(translated >= 3);
    // Each value stands right of the longest name.
    for (QLabel* value : {about->Label9, about->Label10, about->Label12, about->Label7})
      for (const auto& [label, index] : names)
        QVERIFY(value->x() > label->x() + label->width());
    // Hidden again so the About window does not stay open after the test.
    about->hide();
  }

  // The Set Communication headers follow a change of language as its rows do.
  void theGroupHeadersFollowALanguageChange() {
    // Each header must read its position, a dot and a space, then the group's text in the chosen
    // language.
    InShippedLanguage f;
    auto* editor = f.app->FParGen2;
    const std::pair<lw::ui::CollapsibleGroup*, int> groups[] = {
        {editor->CP_DMX, lw::text_id::kGroupDmx},
        {editor->CP_Modbus_Slave, lw::text_id::kGroupModbusSlave},
        {editor->CP_Ethernet, lw::text_id::kGroupEthernet}};
    // Post-increment numbers the groups 1, 2 and 3 in array order; the Modbus Slave header must
    // therefore read "2. " followed by the German group text.
    int number = 1;
    for (const auto& [group, index] : groups)
      QCOMPARE(group->caption(), u"%1. "_s.arg(number++) + f.text(index));
  }

  // Uses the plain fixture without any language change, because only the order of the windows is
  // checked.
  void aLanguageChangeReachesTheWindowsInProgramOrder() {
    UiFixture f;
    auto& a = *f.app;
    // The main window is held by a unique_ptr, hence .get(); the others are plain pointers. The
    // main window comes first and the parameter editor last.
    std::vector<lw::ui::Translatable*> expected = {a.FLoomworkeFirmWare.get(),
                                                   a.FNew_Project,
                                                   a.FOpenConf,
                                                   a.FDuplicateConf,
                                                   a.FSheetConf,
                                                   a.FSoftOptions,
                                                   a.FDMXDefVal,
                                                   a.FLineTest,
                                                   a.FSite,
                                                   a.FParGen2};
    // Compared as whole vectors, so a missing, extra or reordered window fails.
    QVERIFY(a.language_order() == expected);
  }
};

// Generates main(), which creates the QApplication the widgets need and runs every private slot as
// a test.
QTEST_MAIN(WindowTextsTest)
#include "window_texts_test.moc"
