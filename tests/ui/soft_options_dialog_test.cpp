/*
 * Drives the options dialog offscreen: its pages of language slots with their flags, a language
 * tried and then cancelled, the rule that turns update checking on, and the result of a check with
 * its link. It also covers how OK and Cancel, reached through the main window, affect the settings
 * file and the update timer. Each test builds its own UiFixture, sometimes after preparing a
 * LANGUAGE folder. Fakes stand in for message boxes, HTTP replies and the URL opener, and
 * when_modal_opens drives each modal dialog from inside its own loop.
 */
#include "ui/main_window.h"
#include "ui/soft_options_dialog.h"
#include "ui/widgets.h"
#include "ui_fixture.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>

namespace stdfs = std::filesystem;
using lw::test::UiFixture;
using namespace Qt::StringLiterals;

namespace {
// Writes a solid 48x48 BMP so a flag's colour can be read back from pixel (1,1).
void bmp(const std::string& path, QColor colour) {
  QImage img(48, 48, QImage::Format_RGB888);
  img.fill(colour);
  QVERIFY(img.save(QString::fromStdString(path), "BMP"));
}
} // namespace

class SoftOptionsDialogTest : public QObject {
  Q_OBJECT
private slots:
  void pagesSlotsAndFlags() {
    UiFixture f([](const lw::test::TempDir& dir) {
      // With seven language files, page 2 starts with G, which puts six slots on a page.
      for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
        lw::test::write_file(dir.file(std::string("LANGUAGE/") + name + ".lng"), "");
      bmp(dir.file("LANGUAGE/A.bmp"), Qt::red);
      // B's flag file is not an image, so its slot shows the default flag.
      lw::test::write_file(dir.file("LANGUAGE/B.bmp"), "not a picture");
      bmp(dir.file("LANGUAGE/DefaultFlag.bmp"), Qt::gray);
    });
    auto* d = f.app->FSoftOptions;
    d->FormShow();
    QCOMPARE(d->L_Page_Lang->text(), u"Page 1 / 2"_s);
    QCOMPARE(d->L_Sel_Lang->text(), u"Selected Language : English"_s);
    QVERIFY(d->Btn_Prev->isHidden());
    QVERIFY(!d->Btn_Next->isHidden());
    QCOMPARE(d->L_L[0]->text(), u"A"_s);
    QCOMPARE(d->I_L[0]->pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(d->I_L[1]->pixmap().toImage().pixelColor(1, 1),
             QColor(Qt::gray)); // unreadable: the default flag
    QTest::mouseClick(d->Btn_Next, Qt::LeftButton);
    QCOMPARE(d->L_Page_Lang->text(), u"Page 2 / 2"_s);
    QCOMPARE(d->L_L[0]->text(), u"G"_s);
    // Page 2 holds only G, so its second slot is hidden, along with Next.
    QVERIFY(d->L_L[1]->isHidden());
    QVERIFY(d->Btn_Next->isHidden());
    QVERIFY(!d->Btn_Prev->isHidden());
  }

  // Cancel after trying a language puts the stored one back on screen: what
  // the windows show is what is kept.
  void confirmedLanguageReachesEveryWindowAndCancelPutsItBack() {
    UiFixture f([](const lw::test::TempDir& dir) {
      lw::test::write_file(
          dir.file("LANGUAGE/Deutsch.lng"),
          "\xEF\xBB\xBFSTR15 = Neue Konfiguration\nSTR312 = Gut\nSTR305 = \xC2\xB6Seite \xC2\xB6\n");
    });
    auto* d = f.app->FSoftOptions;
    d->FormShow();
    // A click on the first slot asks for confirmation. The fake answers, and the language is
    // applied at once to the main window and to this dialog, page caption included.
    QTest::mouseClick(d->L_L[0], Qt::LeftButton);
    QCOMPARE(f.messages.last_text(),
             std::string("Do you want to change the Language from English to Deutsch?"));
    QCOMPARE(f.app->FLoomworkeFirmWare->Btn_New->text(), u"Neue Konfiguration"_s);
    QCOMPARE(d->Btn_OK->text(), u"Gut"_s);
    QCOMPARE(d->L_Page_Lang->text(), u"Seite 1 / 1"_s);
    QCOMPARE(d->L_Sel_Lang->text(), u"Selected Language : Deutsch"_s);
    // Rejecting the dialog restores English both in the settings and in the captions. On
    // reopening, English is the selected language.
    d->reject();
    QCOMPARE(f.app->settings.Language_Name, std::string("English"));
    QCOMPARE(f.app->FLoomworkeFirmWare->Btn_New->text(), u"&New Configuration"_s);
    d->FormShow();
    QCOMPARE(d->L_Sel_Lang->text(), u"Selected Language : English"_s);
  }

  void enablingRuleFollowsTheBoxes() {
    UiFixture f;
    auto* d = f.app->FSoftOptions;
    d->FormShow();
    // Update stays off until Internet is ticked, and Check now stays off until both boxes are
    // ticked.
    QVERIFY(!d->CB_Update->isEnabled());
    QVERIFY(!d->Btn_Check_Update->isEnabled());
    d->CB_En_Con->setChecked(true);
    QVERIFY(d->CB_Update->isEnabled());
    QVERIFY(!d->Btn_Check_Update->isEnabled());
    d->CB_Update->setChecked(true);
    QVERIFY(d->Btn_Check_Update->isEnabled());
    d->CB_En_Con->setChecked(false);
    QVERIFY(!d->CB_Update->isEnabled());
    // Unticking Internet disables Update but leaves its tick in place.
    QVERIFY(d->CB_Update->isChecked());
  }

  void checkNowShowsTheResult() {
    UiFixture f;
    auto* d = f.app->FSoftOptions;
    d->FormShow();
    QVERIFY(d->LL_Check_Update->isHidden());
    f.http.reply = "VER. 2.000";
    // A reply that carries a version makes the dialog show a link.
    d->Btn_Check_UpdateClick();
    QVERIFY(d->LL_Check_Update->text().contains(
        u"href=\"http://www.quorvexsite.com/Home/download/download.asp#HD40873\""_s));
    // With no reply at all, the result reads "No Update Available".
    f.http.reply.reset();
    d->Btn_Check_UpdateClick();
    QCOMPARE(d->LL_Check_Update->text(), u"No Update Available"_s);
  }

  void checkLinkOpensThroughTheOpener() {
    UiFixture f;
    auto* d = f.app->FSoftOptions;
    d->FormShow();
    f.http.reply = "VER. 2.000";
    d->Btn_Check_UpdateClick();
    const QString target = u"http://www.quorvexsite.com/Home/download/download.asp#HD40873"_s;
    QVERIFY(d->LL_Check_Update->text().contains(target));
    // Activating the link hands it to the fake opener exactly once.
    emit d->LL_Check_Update->linkActivated(target);
    QCOMPARE(f.urls.opened, std::vector<std::string>{target.toStdString()});
  }

  void okThroughTheMainWindowSavesAndStartsTheTimer() {
    UiFixture f;
    auto& w = *f.app->FLoomworkeFirmWare;
    QVERIFY(!w.Timer_Update.isActive());
    // The hook ticks both boxes and presses OK inside the modal loop that Btn_Opz starts.
    lw::test::when_modal_opens([&](QWidget* modal) {
      auto* d = f.app->FSoftOptions;
      QCOMPARE(modal, static_cast<QWidget*>(d));
      d->CB_En_Con->setChecked(true);
      d->CB_Update->setChecked(true);
      QTest::mouseClick(d->Btn_OK, Qt::LeftButton);
    });
    QTest::mouseClick(w.Btn_Opz, Qt::LeftButton);
    QVERIFY(w.Timer_Update.isActive());
    // After OK the timer runs every 60000 ms (one minute), and the settings file records
    // enable_update as 1.
    QCOMPARE(w.Timer_Update.interval(), 60000);
    std::string xml = lw::test::read_file(f.dir.file("Loomwork.xml"));
    QVERIFY(xml.find("<enable_update>1</enable_update>") != std::string::npos);
  }

  void cancelWritesNothing() {
    UiFixture f;
    auto& w = *f.app->FLoomworkeFirmWare;
    lw::test::when_modal_opens([&](QWidget*) {
      f.app->FSoftOptions->CB_En_Con->setChecked(true);
      QTest::mouseClick(f.app->FSoftOptions->Btn_Cancel, Qt::LeftButton);
    });
    QTest::mouseClick(w.Btn_Opz, Qt::LeftButton);
    // Cancel writes no settings file, and Enable_Internet stays false even though the box was
    // ticked.
    QVERIFY(!stdfs::exists(f.dir.file("Loomwork.xml")));
    QVERIFY(!f.app->settings.Enable_Internet);
  }

  void timerTickShowsTheNotice() {
    UiFixture f;
    auto& w = *f.app->FLoomworkeFirmWare;
    f.http.reply = "VER. 1.002";
    // A 1 ms interval makes the first tick come at once.
    w.Timer_Update.setInterval(1);
    w.Timer_Update.start();
    QTRY_VERIFY(w.LL_Update->isVisibleTo(&w));
    QVERIFY(w.LL_Update->text().contains(u"New Version Available. Click Here for more Details"_s));
    // After the tick, the interval is set to 7200000 ms (two hours) and the timer keeps running.
    QCOMPARE(w.Timer_Update.interval(), 7200000);
    QVERIFY(w.Timer_Update.isActive());
  }
};

// Each private slot runs as a test, in the order written.
QTEST_MAIN(SoftOptionsDialogTest)
#include "soft_options_dialog_test.moc"
