// The line test window offscreen: opened beside step 4 and from a unit's row
// in the site window, its table filled from the device, in every shipped
// language.
#include "core/text.h"
#include "core/text_ids.h"
#include "in_language.h"
#include "site_units.h"
#include "ui/line_test_window.h"
#include "ui/main_window.h"
#include "ui/site_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using lw::test::InLanguage;
using namespace Qt::StringLiterals;

namespace {

// The configuration open in the program: four channels driving its DMX line,
// one register a channel.
void write_unit(InLanguage& f, int dmx_direction) {
  // `dmx_direction` goes straight into `DMX_DMX`. The tests pass 1 where Write stays enabled, and
  // 0 where the window reports an input converter and disables Write.
  lw::Par_Gen_Set set;
  set.DMX_DMX = dmx_direction;
  set.DMX_Num_Channels = "4";
  set.MODBUS_SLAVE_IDDEVICE = "10";
  set.MODBUS_SLAVE_DMX_MAP = true;
  // Each pair gives one table row, in this order, so row 1 reads "Wash". Slave id 10 is the one
  // the tests fill in `f.modbus.slaves`.
  lw::test::write_unit(f.app->folders.Projects_Dir, f.app->conf.Conf_Name, set,
                       {{"0", "Spot"}, {"0", "Wash"}, {"0", "Fog"}, {"0", "Haze"}});
}

// Reads what the view shows through its model, so the check holds whatever model the window uses.
// The column index is the `LineColumn` value cast to int.
QString cell(const lw::ui::TFLineTest& d, int row, lw::LineColumn column) {
  return d.G_Registers->model()->index(row, int(column)).data().toString();
}

} // namespace

class LineTestWindowTest : public QObject {
  Q_OBJECT
private slots:
  // Adds one data row per shipped language; `QFETCH` below reads it, so the whole test runs once
  // per language.
  void stepFourOpensItAndTheTableFillsFromTheDevice_data() { lw::test::add_language_rows(); }
  void stepFourOpensItAndTheTableFillsFromTheDevice() {
    QFETCH(QString, language);
    InLanguage f(language);
    // Stops the row early when the fixture reports a problem, so the window is not blamed for it.
    QVERIFY(!f.problem);
    write_unit(f, 1);
    // Holding registers 0 to 3 of slave 10. Register 2 holds 255, which must appear in the Value
    // cell of row 2 after a Read.
    f.modbus.slaves[10].holding = {{0, 12}, {1, 0}, {2, 255}, {3, 7}};
    bool seen = false;
    // The callback runs once the window opened by the click below is modal, so every check on the
    // dialog happens inside it. The flag `seen` proves that it ran.
    lw::test::when_modal_opens([&](QWidget* modal) {
      auto* d = qobject_cast<lw::ui::TFLineTest*>(modal);
      QVERIFY(d);
      seen = true;
      QCOMPARE(d->windowTitle(), f.text(lw::text_id::kLineTitle));
      // The same port appears later in `opened_lines`, which proves the line is opened on the port
      // the combo shows.
      QCOMPARE(d->CB_Port->currentText(), u"/dev/ttyUSB0"_s);
      QCOMPARE(d->G_Registers->model()->rowCount(), 4);
      QCOMPARE(cell(*d, 1, lw::LineColumn::Mnemonic), u"Wash"_s);
      // Column 3 is the value column, and its header must be in the chosen language.
      QCOMPARE(d->G_Registers->model()->headerData(3, Qt::Horizontal).toString(),
               f.text(lw::text_id::kLineValueColumn));
      QVERIFY(d->Btn_Write->isEnabled());
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->CB_Port));
      // By keyboard alone: the Alt key of Read.
      QTest::keySequence(d, QKeySequence::mnemonic(d->Btn_Read->text()));
      // The read completes later, so the cell and the re-enabled Read button are waited for, not
      // checked at once.
      QTRY_COMPARE(cell(*d, 2, lw::LineColumn::Value), u"255"_s);
      QTRY_VERIFY(d->Btn_Read->isEnabled());
      // The label must show exactly the logic's count text, and one Read gives one answer.
      QCOMPARE(d->L_Counts->text(), QString::fromStdString(d->logic().counts_text()));
      QCOMPARE(d->logic().counts().answers, 1);
      QCOMPARE(f.modbus.opened_lines.back().port, std::string("/dev/ttyUSB0"));
      // Closing ends the modal loop, so the mouse click below returns and the outer checks run.
      d->Btn_Close->click();
    });
    QTest::mouseClick(f.app->FLoomworkeFirmWare->Btn_LineTest, Qt::LeftButton);
    QVERIFY(seen);
    // After the window closes it is hidden and the Modbus line is no longer open.
    QVERIFY(!f.app->FLineTest->isVisible());
    QVERIFY(!f.modbus.is_open);
  }

  void anInputConverterShowsWhyItIsNotWritten() {
    InLanguage f(u"Deutsch"_s);
    write_unit(f, 0);
    auto* d = f.app->FLineTest;
    // Opens the logic on the configuration without showing the window, so widget states are
    // checked straight after `open`.
    QVERIFY(d->logic().open(f.app->conf));
    QVERIFY(!d->Btn_Write->isEnabled());
    QCOMPARE(d->Btn_Write->toolTip(), f.text(lw::text_id::kLineInputConverter));
    QVERIFY(!d->L_Layout->isVisibleTo(d));
    // The settings in the window's words; only the log keeps its own.
    QVERIFY2(d->L_Configured->text().contains(u", Slave "_s), qPrintable(d->L_Configured->text()));
  }

  // With Every Second checked, a Read keeps running until Cancel. While it runs, only Cancel may
  // be enabled.
  void aRunningTestLeavesCancelAloneUsable() {
    InLanguage f(u"English"_s);
    write_unit(f, 1);
    // Slave 10 is reset to empty here, unlike the first test.
    f.modbus.slaves[10] = {};
    auto* d = f.app->FLineTest;
    QVERIFY(d->logic().open(f.app->conf));
    d->show();
    d->CB_EverySecond->setChecked(true);
    d->Btn_Read->click();
    QVERIFY(d->Btn_Cancel->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{d->Btn_Read, d->Btn_Write, d->Btn_Find, d->Btn_Close,
                                                      d->CB_Port, d->SE_Slave})
      QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // Waits for at least one answer, so Cancel stops a test that is really running.
    QTRY_VERIFY(d->logic().counts().answers >= 1);
    d->Btn_Cancel->click();
    // Read is enabled again only once the cancelled run has wound down, so this is waited for.
    QTRY_VERIFY(d->Btn_Read->isEnabled());
    QVERIFY(!d->Btn_Cancel->isEnabled());
    d->reject();
  }

  // The menu key or Shift+F10 on a row opens its menu; its first entry tests
  // that unit's line.
  void theSiteWindowsRowMenuTestsTheUnitsLine() {
    // "Hall B" is written with default settings; only its name matters here.
    InLanguage f(u"Français"_s);
    lw::test::write_unit(f.app->folders.Projects_Dir, "Hall B", lw::Par_Gen_Set{});
    auto* site = f.app->FSite;
    site->show();
    // The site window must be active, or the key click below would not reach its table.
    QApplication::setActiveWindow(site);
    QVERIFY(QTest::qWaitForWindowActive(site));
    int row = -1;
    // Finds the unit's row by the first column's text. It stays -1 if the unit is missing.
    for (int r = 0; r < site->G_Units->rowCount(); ++r)
      if (site->G_Units->item(r, 0)->text() == u"Hall B"_s) row = r;
    QVERIFY(row >= 0);
    site->G_Units->setFocus();
    site->G_Units->setCurrentCell(row, 0);
    std::string tested;
    lw::test::when_modal_opens([&](QWidget* modal) {
      auto* d = qobject_cast<lw::ui::TFLineTest*>(modal);
      QVERIFY(d);
      tested = d->logic().configuration().Conf_Name;
      d->reject();
    });
    // The Shift+F10 click below returns only after the menu and the window it opens have closed.
    // The popup is therefore found and driven from this timer, which fires inside that loop every
    // 10 ms.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        poll.stop();
        QCOMPARE(menu->actions().front()->text(), f.text(lw::text_id::kLineButton));
        // Down highlights the first entry, checked above to be the line test button's text, and
        // Return triggers it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
      }
    });
    poll.start(10);
    QTest::keyClick(site->G_Units, Qt::Key_F10, Qt::ShiftModifier);
    // `tested` is filled from the opened window's configuration, so this shows that the row's own
    // unit was tested.
    QCOMPARE(tested, std::string("Hall B"));
    site->hide();
  }
};

QTEST_MAIN(LineTestWindowTest)
#include "line_test_window_test.moc"
