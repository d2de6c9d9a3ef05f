// The site window offscreen: every configuration in a row, opened from the
// list by keyboard or mouse, in every shipped language.
#include "core/text_ids.h"
#include "echo_network.h"
#include "site_units.h"
#include "ui/main_window.h"
#include "ui/site_window.h"
#include "ui_fixture.h"
#include "window_logic/startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>

namespace stdfs = std::filesystem;
using lw::SiteColumn;
using lw::test::UiFixture;
using namespace Qt::StringLiterals;

namespace {

// The languages whose .lng files prepare copies into the test folder. The data-driven language
// test makes one row from each.
const char* const kShippedLanguages[] = {"English", "Italiano", "Deutsch", "Français", "Español"};

void prepare(const lw::test::TempDir& dir) {
  const std::string projects = dir.file("PROJECTS");
  lw::test::mark_sent(lw::test::write_unit(projects, "Hall A", lw::test::set_at("10.0.0.9")));
  lw::test::write_unit(projects, "Hall A", lw::test::set_at("10.0.0.11"));
  lw::test::write_unit(projects, "Hall B", lw::test::set_at("10.0.0.12"));
  stdfs::create_directories(lw::test::fs_path(projects + "/<b>notes"));
  stdfs::create_directories(lw::test::fs_path(dir.file("LANGUAGE")));
  for (const char* name : kShippedLanguages)
    stdfs::copy_file(lw::test::fs_path(std::string(LOOMWORK_SOURCE "/LANGUAGE/") + name + ".lng"),
                     lw::test::fs_path(dir.file("LANGUAGE/" + std::string(name) + ".lng")));
}

// SiteColumn values serve directly as grid column indices.
constexpr int column(SiteColumn c) { return static_cast<int>(c); }

// Finds a row by the text in column 0, so it follows a unit wherever sorting or filtering has
// moved it. Returns -1 when no row matches.
int row_of(const lw::ui::TFSite& d, const QString& name) {
  for (int r = 0; r < d.G_Units->rowCount(); ++r)
    if (d.G_Units->item(r, 0)->text() == name) return r;
  return -1;
}

// Returns "(no row)" for a missing unit instead of reading a null item, so a failed compare prints
// a readable value.
QString cell(const lw::ui::TFSite& d, const QString& name, SiteColumn c) {
  const int row = row_of(d, name);
  return row < 0 ? u"(no row)"_s : d.G_Units->item(row, column(c))->text();
}

// Loads the chosen language and re-captions every window before the site window is shown, so
// headings and states appear in that language.
struct Shown : UiFixture {
  explicit Shown(const QString& language = u"English"_s) : UiFixture(prepare) {
    app->settings.Language_Name = language.toStdString();
    lw::load_chosen_language(app->catalogue, app->folders.Language_Dir, app->settings);
    app->FLoomworkeFirmWare->Change_Language();
    d = app->FSite;
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
  }
  int row_named(const QString& name) const { return row_of(*d, name); }
  QString cell(const QString& name, SiteColumn c) const { return ::cell(*d, name, c); }
  // Catalogue text for an id in the language now loaded, so captions are compared without
  // literals.
  QString text(int index) const { return QString::fromStdString(app->catalogue.text(index)); }
  lw::ui::TFSite* d;
};

} // namespace

class SiteWindowTest : public QObject {
  Q_OBJECT
private slots:
  void theMainWindowOpensItAndOpensTheRowChosen() {
    UiFixture f(prepare);
    lw::test::when_modal_opens([&](QWidget* modal) {
      auto* site = static_cast<lw::ui::TFSite*>(modal);
      // By keyboard alone: down the list to Hall B, Enter opens it.
      site->G_Units->setFocus();
      // Down from Hall A lands on Hall B, the next row as listed. Enter then opens that unit as
      // the current configuration.
      site->G_Units->setCurrentCell(row_of(*site, u"Hall A"_s), 0);
      QTest::keyClick(site->G_Units, Qt::Key_Down);
      QTest::keyClick(site->G_Units, Qt::Key_Return);
    });
    QTest::mouseClick(f.app->FLoomworkeFirmWare->Btn_Site, Qt::LeftButton);
    // After the modal closes, the main window holds Hall B's name and folder.
    QCOMPARE(QString::fromStdString(f.app->conf.Conf_Name), u"Hall B"_s);
    QCOMPARE(f.app->conf.Conf_Dir, f.dir.file("PROJECTS/Hall B"));
  }

  void everyFolderIsARowAndTheMoveIsMarked() {
    Shown f;
    QCOMPARE(f.d->G_Units->rowCount(), 3);
    QCOMPARE(f.d->G_Units->columnCount(), int(lw::kSiteColumnCount));
    // Hall A's current address is the sent one, 10.0.0.9.
    QCOMPARE(f.cell(u"Hall A"_s, SiteColumn::AddressNow), u"10.0.0.9"_s);
    QTableWidgetItem* configured =
        f.d->G_Units->item(f.row_named(u"Hall A"_s), column(SiteColumn::ConfiguredAddress));
    QCOMPARE(configured->text(), u"10.0.0.11"_s);
    // A configured address that differs from the sent one is shown in bold, with the sent address
    // in its tooltip. Hall B, never sent, is not bold.
    QVERIFY(configured->font().bold());
    QVERIFY(configured->toolTip().contains(u"10.0.0.9"_s));
    QVERIFY(
        !f.d->G_Units->item(f.row_named(u"Hall B"_s), column(SiteColumn::ConfiguredAddress))->font().bold());
    // A name is text, never markup.
    QVERIFY(f.row_named(u"<b>notes"_s) >= 0);
    QCOMPARE(f.d->L_Count->text(), u"3 of 3 shown"_s);
    // Keyboard focus starts on the filter.
    QCOMPARE(f.d->focusWidget(), static_cast<QWidget*>(f.d->CB_Filter));
  }

  void filterAndSearchNarrowTheList() {
    Shown f;
    f.d->CB_Filter->setFocus();
    // The states follow "All" in the list: Never sent is the third entry.
    f.d->CB_Filter->setCurrentIndex(2);
    // setCurrentIndex doesn't emit activated, which Qt sends only for a user's choice, so the test
    // emits it to make the window filter.
    emit f.d->CB_Filter->activated(2);
    QCOMPARE(f.d->G_Units->rowCount(), 1);
    QCOMPARE(f.d->G_Units->item(0, 0)->text(), u"Hall B"_s);
    f.d->CB_Filter->setCurrentIndex(0);
    emit f.d->CB_Filter->activated(0);
    // A search for "hall" matches both Hall rows but not "<b>notes", which leaves two rows. "hall"
    // finds "Hall", so the search ignores case.
    QTest::keyClicks(f.d->E_Search, u"hall"_s);
    QCOMPARE(f.d->G_Units->rowCount(), 2);
    // Sorting by the address now, descending, from the header.
    f.d->G_Units->horizontalHeader()->setSortIndicator(column(SiteColumn::AddressNow), Qt::DescendingOrder);
    QCOMPARE(f.d->G_Units->item(0, 0)->text(), u"Hall B"_s);
    // The sort combo keeps two entries per column, ascending then descending, so a descending sort
    // on a column sits at index column*2+1.
    QCOMPARE(f.d->CB_Sort->currentIndex(), column(SiteColumn::AddressNow) * 2 + 1);
  }

  void anAddressIsTypedInTheRowOfAUnitNeverSent() {
    Shown f;
    const int b = f.row_named(u"Hall B"_s);
    // Only a unit that was never sent allows its current address to be edited in the grid.
    QVERIFY(f.d->G_Units->item(b, column(SiteColumn::AddressNow))->flags() & Qt::ItemIsEditable);
    QVERIFY(!(f.d->G_Units->item(f.row_named(u"Hall A"_s), column(SiteColumn::AddressNow))->flags() &
              Qt::ItemIsEditable));
    f.d->G_Units->setFocus();
    f.d->G_Units->setCurrentCell(b, column(SiteColumn::AddressNow));
    // F2 opens the cell's editor, and the editor then holds keyboard focus.
    QTest::keyClick(f.d->G_Units, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    // Everything is selected first so the typed address replaces the old text.
    static_cast<QLineEdit*>(editor)->selectAll();
    QTest::keyClicks(editor, u"10.0.0.250"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // Processing events lets the editor's commit reach the window before the checks.
    QCoreApplication::processEvents();
    // Enter ends the typing; it opens no configuration.
    QVERIFY(f.d->isVisible());
    // An address typed and accepted turns italic in its cell.
    QTRY_VERIFY(f.d->G_Units->item(f.row_named(u"Hall B"_s), column(SiteColumn::AddressNow))->font().italic());
    QCOMPARE(f.cell(u"Hall B"_s, SiteColumn::AddressNow), u"10.0.0.250"_s);

    // A text that is no address: said, and the address stays as it was.
    f.d->G_Units->setCurrentCell(f.row_named(u"Hall B"_s), column(SiteColumn::AddressNow));
    QTest::keyClick(f.d->G_Units, Qt::Key_F2);
    editor = QApplication::focusWidget();
    static_cast<QLineEdit*>(editor)->selectAll();
    // 999 can't be an octet, so the window shows the catalogue's check-address message and keeps
    // the cell at 10.0.0.250.
    QTest::keyClicks(editor, u"999.1.2.3"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(f.d->isVisible());
    QTRY_COMPARE(QString::fromStdString(f.messages.last_text()), f.text(lw::text_id::kMsgCheckIpAddress));
    QCOMPARE(f.cell(u"Hall B"_s, SiteColumn::AddressNow), u"10.0.0.250"_s);
  }

  // While the probes wait, Stop alone of the buttons works, and Escape stops
  // the probe instead of closing the window.
  void probeAllMarksTheRowsAndEscapeStopsIt() {
    UiFixture f(prepare);
    lw::test::FakeNetwork network;
    network.set("10.0.0.9", lw::test::FakeNetwork::Device::Answers);
    lw::test::SkippingClock clock;
    lw::ui::TFSite* site = nullptr;
    QStringList usable_while_running;
    bool press_escape = false;
    auto between = [&] {
      // Only the first call with the window set records anything, so the list holds the buttons
      // that were enabled once probing had begun.
      if (site && usable_while_running.isEmpty()) {
        for (QPushButton* b : site->findChildren<QPushButton*>())
          if (b->isEnabled()) usable_while_running << b->objectName();
      }
      // When armed, the hook presses Escape only once, and only while a probe is under way.
      if (site && press_escape) {
        press_escape = false;
        QTest::keyClick(site, Qt::Key_Escape);
      }
    };
    lw::SitePorts ports{{f.messages, f.files, f.urls, f.wall, &f.pdf},
                        {f.echo, clock, f.launcher, between, [] {}},
                        {f.wall, f.log},
                        [&] { return std::make_unique<lw::test::NetworkEcho>(network); }};
    lw::ui::TFSite d(f.app->folders, f.app->catalogue, ports, nullptr);
    site = &d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(!d.Btn_Stop->isEnabled());
    QTest::mouseClick(d.Btn_ProbeAll, Qt::LeftButton);
    QCOMPARE(usable_while_running, QStringList{u"Btn_Stop"_s});
    // Hall A answers at its sent address, 10.0.0.9. Hall B stays silent, and "<b>notes" has no
    // unit, so it is not probed; each count in the status is therefore 1.
    QCOMPARE(cell(d, u"Hall A"_s, SiteColumn::Reachable), u"Answers"_s);
    QCOMPARE(cell(d, u"Hall B"_s, SiteColumn::Reachable), u"Silent"_s);
    QCOMPARE(cell(d, u"<b>notes"_s, SiteColumn::Reachable), QString());
    QCOMPARE(d.L_Status->text(), u"Probe ended. Answered: 1, silent: 1, not probed: 1"_s);
    QVERIFY(d.Btn_ProbeAll->isEnabled());
    QVERIFY(!d.Btn_Stop->isEnabled());

    // A held device keeps Hall B's probe waiting, so the Escape from between arrives in the middle
    // of a probe.
    network.set("10.0.0.12", lw::test::FakeNetwork::Device::Held);
    press_escape = true;
    QTest::mouseClick(d.Btn_ProbeAll, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QVERIFY2(d.L_Status->text().contains(u"Cancelled"_s), qPrintable(d.L_Status->text()));
    // The cancelled probe leaves Hall B's Reachable cell empty.
    QCOMPARE(cell(d, u"Hall B"_s, SiteColumn::Reachable), QString());
    // The held probe is released so that nothing is still waiting when the test ends.
    network.release_all();
  }

  void everyLanguageFillsTheWindow_data() {
    QTest::addColumn<QString>("language");
    for (const char* name : kShippedLanguages)
      QTest::newRow(name) << QString::fromUtf8(name);
  }

  // Every heading and state is the language's own, and the window keeps
  // its size within the screen.
  void everyLanguageFillsTheWindow() {
    QFETCH(QString, language);
    Shown f(language);
    QCOMPARE(f.d->windowTitle(), f.text(lw::text_id::kSiteReportSite));
    QCOMPARE(f.d->G_Units->horizontalHeaderItem(column(SiteColumn::State))->text(),
             f.text(lw::text_id::kSiteReportState));
    QCOMPARE(f.cell(u"Hall B"_s, SiteColumn::State), f.text(lw::text_id::kUnitNeverSent));
    QCOMPARE(f.d->CB_Filter->itemText(0), f.text(lw::text_id::kSiteFilterAll));
    // The frame must fit within the screen's free area, in width and in height.
    const QRect room = f.d->screen()->availableGeometry();
    QVERIFY(f.d->frameGeometry().width() <= room.width());
    QVERIFY(f.d->frameGeometry().height() <= room.height());
    // Each visible button is at least as wide as its size hint, so no caption is cut short.
    for (QPushButton* b : f.d->findChildren<QPushButton*>())
      if (b->isVisible()) QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
  }
};

// Each private slot runs as a test, in the order written.
QTEST_MAIN(SiteWindowTest)
#include "site_window_test.moc"
