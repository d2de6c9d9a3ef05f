/*
 * Tests the main window's logic through a recording view and the fakes of a program-folder
 * fixture, without a real window. FakeView logs a short tag for each dialog it is asked to open
 * and returns the choices a test sets beforehand. The fixture gives the logic its view before
 * running FormCreate, so every fixture test starts after start-up has already run. The tests check
 * which buttons need an open configuration, how the labels follow open and close, when settings
 * are written, how the device image is built, the update timer, and the start-up warnings.
 */
#include "fakes.h"
#include "program_folder.h"
#include "window_logic/main_window.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

namespace stdfs = std::filesystem;

// Stands in for the window: each show_* call appends a tag to log, and dialogs that can be
// accepted or cancelled return whatever new_ok, options_ok, open_choice or site_choice hold.
class FakeView : public MainWindowView {
public:
  // The comma operator records the tag first and then returns new_ok.
  bool show_new_project() override { return opened("new"), new_ok; }
  std::optional<std::string> show_open_conf() override {
    opened("open");
    return open_choice;
  }
  void show_sheet_conf() override { opened("sheet"); }
  std::optional<std::string> show_site() override {
    opened("site");
    return site_choice;
  }
  void show_about() override { opened("about"); }
  bool show_options() override { return opened("options"), options_ok; }
  void show_par_gen() override { opened("pargen"); }
  void show_dmx_defaults() override { opened("dmx"); }
  void show_boot() override { opened("update"); }
  void save_commissioning_sheet() override { opened("report"); }
  // Keeps the directory of the configuration it was given, so a test can check that the line test
  // received the open one.
  void show_line_test(const OpenConfiguration& conf) override {
    opened("line");
    line_conf = conf.Conf_Dir;
  }
  std::string line_conf;
  void close_main() override { opened("close"); }
  void show_config_labels(const std::string& a, const std::string& b) override { labels = {a, b}; }
  void show_update_link(bool visible, const std::string& text, const std::string& url) override {
    link_visible = visible;
    link_text = text;
    link_url = url;
  }
  bool link_visible = false;
  std::string link_text, link_url;
  void opened(const std::string& what) { log.push_back(what); }

  std::vector<std::string> log;
  std::pair<std::string, std::string> labels;
  // Both are false by default, so these dialogs decline unless a test accepts them.
  bool new_ok = false, options_ok = false;
  // An empty optional acts as a cancelled dialog. An empty string is a real choice, and it closes
  // the open configuration, as LabelsFollowCreateAndOpen shows.
  std::optional<std::string> open_choice;
  std::optional<std::string> site_choice;
};

// The window's creation runs the start-up itself.
class MainLogic : public testing::Test, public test::ProgramFolder {
protected:
  // Start-up is deferred here so that FormCreate in SetUp is what runs it.
  MainLogic() : ProgramFolder(Start::later) {}
  void SetUp() override {
    // The view must be set before FormCreate, because the start-up labels reach the view during
    // creation: LabelsFollowCreateAndOpen checks them with no further call.
    logic.set_view(&view);
    logic.FormCreate();
  }
  test::FakeUrlOpener urls;
  test::FakeHttp http;
  FakeView view;
  // urls, http and view are declared above logic, so they are built before logic is initialised
  // with them.
  MainWindowLogic logic{folders, settings, conf, catalogue,           messages,
                        timer,   urls,     http, "http://127.0.0.1:9"};
};

// None of the five step buttons opens anything without a configuration. Each gives one error box
// instead, so there are five boxes.
TEST_F(MainLogic, StepsTwoToFourNeedAnOpenConfiguration) {
  for (MainButton b : {MainButton::ParGen, MainButton::DmxDefault, MainButton::CreateBin, MainButton::Report,
                       MainButton::LineTest})
    logic.Btn_Click(b);
  EXPECT_TRUE(view.log.empty());
  ASSERT_EQ(messages.shown.size(), 5u);
  for (const auto& m : messages.shown) {
    EXPECT_EQ(m.kind, "error");
    EXPECT_EQ(m.text, "Error! Project not Valid");
  }
}

// The log follows the button order. CreateBin leads to the "update" tag and Info to "about".
TEST_F(MainLogic, EveryButtonReachesItsWindowWithAConfigurationOpen) {
  open_configuration("X");
  for (MainButton b : {MainButton::New, MainButton::Open, MainButton::Sheet, MainButton::Info,
                       MainButton::Options, MainButton::ParGen, MainButton::DmxDefault, MainButton::CreateBin,
                       MainButton::Report, MainButton::LineTest, MainButton::Close})
    logic.Btn_Click(b);
  EXPECT_EQ(view.log, (std::vector<std::string>{"new", "open", "sheet", "about", "options", "pargen", "dmx",
                                                "update", "report", "line", "close"}));
  EXPECT_EQ(view.line_conf, conf.Conf_Dir);
  EXPECT_TRUE(messages.shown.empty());
}

// Configurations from a sheet come from a template of their own choosing.
TEST_F(MainLogic, SheetNeedsNoOpenConfiguration) {
  logic.Btn_Click(MainButton::Sheet);
  EXPECT_EQ(view.log, std::vector<std::string>{"sheet"});
  EXPECT_TRUE(messages.shown.empty());
}

// The site window lists every configuration, open or not, and opens the one
// chosen there as the open dialog does; closed without a choice, it leaves
// the open one open.
TEST_F(MainLogic, SiteOpensTheConfigurationChosenThere) {
  // With site_choice still empty, the first Site click leaves Keep open. The second click picks
  // Hall B, which then becomes the open configuration and its label.
  stdfs::create_directories(dir.file("PROJECTS/Hall B"));
  conf = configuration_at("Keep", dir.file("PROJECTS/Keep"));
  logic.Btn_Click(MainButton::Site);
  EXPECT_EQ(conf.Conf_Name, "Keep");
  view.site_choice = "Hall B";
  logic.Btn_Click(MainButton::Site);
  EXPECT_EQ(view.log, (std::vector<std::string>{"site", "site"}));
  EXPECT_EQ(conf.Conf_Dir, dir.file("PROJECTS/Hall B"));
  EXPECT_EQ(view.labels.second, "Hall B");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainLogic, LabelsFollowCreateAndOpen) {
  // Before anything is opened, the labels are catalogue entries 9 and 10, as set by FormCreate.
  EXPECT_EQ(view.labels, std::make_pair(catalogue.text(9), catalogue.text(10)));
  stdfs::create_directories(dir.file("PROJECTS/Plant"));
  view.open_choice = "Plant";
  logic.Btn_Click(MainButton::Open);
  EXPECT_EQ(conf.Conf_Dir, dir.file("PROJECTS/Plant"));
  EXPECT_EQ(conf.File_ParGen, dir.file("PROJECTS/Plant/ParGen.xml"));
  EXPECT_EQ(view.labels,
            std::make_pair(std::string("Opened Configuration of the Converter : "), std::string("Plant")));
  // An empty name, unlike a cancelled dialog, closes the configuration.
  view.open_choice = "";
  logic.Btn_Click(MainButton::Open);
  EXPECT_FALSE(conf.configuration_open());
  EXPECT_EQ(view.labels.first, "None Configuration Opened ");
}

TEST_F(MainLogic, CancelledOpenChangesNothing) {
  conf = configuration_at("Keep", dir.file("PROJECTS/Keep"));
  view.open_choice.reset();
  logic.Btn_Click(MainButton::Open);
  EXPECT_EQ(conf.Conf_Name, "Keep");
  EXPECT_EQ(conf.Conf_Dir, dir.file("PROJECTS/Keep"));
}

// A declined Options dialog writes no settings file. An accepted one with Internet and update
// enabled writes Loomwork.xml and starts the timer.
TEST_F(MainLogic, OptionsOkSavesSettingsAndAppliesTheTimerRule) {
  view.options_ok = false;
  logic.Btn_Click(MainButton::Options);
  EXPECT_FALSE(stdfs::exists(dir.file("Loomwork.xml")));
  view.options_ok = true;
  settings.Enable_Internet = settings.Enable_Update = true;
  logic.Btn_Click(MainButton::Options);
  EXPECT_TRUE(stdfs::exists(dir.file("Loomwork.xml")));
  EXPECT_TRUE(timer.running);
}

// The first close writes the settings file. The second close, after the folder has been deleted,
// shows exactly one message carrying the system's error text.
TEST_F(MainLogic, CloseWritesSettingsAndReportsAFailure) {
  logic.FormClose();
  EXPECT_TRUE(stdfs::exists(dir.file("Loomwork.xml")));
  // The program's folder gone from under it: nowhere to write.
  stdfs::remove_all(dir.path());
  logic.FormClose();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("No such file or directory"), std::string::npos);
}

// The next start opens again what is open at the close.
TEST_F(MainLogic, CloseRemembersTheOpenConfiguration) {
  stdfs::create_directories(dir.file("PROJECTS/Plant"));
  view.open_choice = "Plant";
  logic.Btn_Click(MainButton::Open);
  logic.FormClose();
  EXPECT_NE(test::read_file(dir.file("Loomwork.xml")).find("<projectname>Plant</projectname>"),
            std::string::npos);
}

// Clicking the vendor link opens exactly one URL.
TEST_F(MainLogic, VendorLinkOpensTheHomePage) {
  logic.L_QuorvexClick();
  EXPECT_EQ(urls.opened,
            (std::vector<std::string>{"http://www.quorvexsite.com/HOME/default.asp?frompg=SW40873"}));
}

} // namespace
} // namespace lw

namespace lw {
namespace {

// The 5-byte "stale" file is replaced by a 2560-byte image, and the update dialog opens only after
// that.
TEST_F(MainLogic, UpdateDeviceWritesAFreshImageBeforeTheDialog) {
  open_configuration("X");
  test::write_file(dir.file("PROJECTS/X/bin/bank.bin"), "stale");
  logic.Btn_Click(MainButton::CreateBin);
  EXPECT_EQ(view.log, std::vector<std::string>{"update"});
  EXPECT_EQ(stdfs::file_size(dir.file("PROJECTS/X/bin/bank.bin")), 2560u);
}

// A missing bin folder is created without any message.
TEST_F(MainLogic, UpdateDeviceMakesAMissingBinFolder) {
  open_configuration("X");
  stdfs::remove(dir.file("PROJECTS/X/bin"));
  logic.Btn_Click(MainButton::CreateBin);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(view.log, std::vector<std::string>{"update"});
  EXPECT_EQ(stdfs::file_size(dir.file("PROJECTS/X/bin/bank.bin")), 2560u);
}

// A plain file stands where the bin folder should be. The dialog stays shut, and the one message
// names bank.bin along with the system's error.
TEST_F(MainLogic, UpdateDeviceStopsWhenTheImageCannotBeWritten) {
  open_configuration("X");
  stdfs::remove(dir.file("PROJECTS/X/bin"));
  test::write_file(dir.file("PROJECTS/X/bin"), "a file where the folder belongs");
  logic.Btn_Click(MainButton::CreateBin);
  EXPECT_TRUE(view.log.empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("bank.bin"), std::string::npos);
  EXPECT_NE(messages.shown[0].text.find("Not a directory"), std::string::npos) << messages.shown[0].text;
}

// A stored parity of 3 fails the same check the editor uses, so no image is written and the
// check's own message is shown.
TEST_F(MainLogic, UpdateDeviceRefusesStoredValuesTheEditorsRefuse) {
  open_configuration("X");
  test::write_file(conf.File_ParGen, "<Par_Gen><MODBUS_SLAVE_PARITY>3</MODBUS_SLAVE_PARITY></Par_Gen>");
  logic.Btn_Click(MainButton::CreateBin);
  EXPECT_TRUE(view.log.empty());
  EXPECT_FALSE(stdfs::exists(dir.file("PROJECTS/X/bin/bank.bin")));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Modbus Slave / Parity: Select Parity to use in serial");
}

// An unclosed root element cannot be parsed. The message names ParGen.xml, and no image is
// written.
TEST_F(MainLogic, UpdateDeviceStopsOnAFileThatCannotBeParsed) {
  open_configuration("X");
  test::write_file(conf.File_ParGen, "<Par_Gen>");
  logic.Btn_Click(MainButton::CreateBin);
  EXPECT_TRUE(view.log.empty());
  EXPECT_FALSE(stdfs::exists(dir.file("PROJECTS/X/bin/bank.bin")));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("ParGen.xml"), std::string::npos);
}

} // namespace
} // namespace lw

namespace lw {
namespace {

// The version query is sent to the base URL that was handed to the logic. A reply shows the link
// and sets the interval to 7200000 ms, which is 2 × 3600 × 1000, or two hours. With no reply, the
// link is hidden while the timer keeps running.
TEST_F(MainLogic, TimerTickShowsTheNoticeAndWaitsTwoHours) {
  timer.start();
  http.reply = "VER. 1.002";
  logic.Timer_UpdateTimer();
  EXPECT_EQ(http.urls,
            std::vector<std::string>{"http://127.0.0.1:9/home/download/GetversionSW.asp?nomesw=SW40873"});
  EXPECT_TRUE(view.link_visible);
  EXPECT_EQ(view.link_text, "New Version Available. Click Here for more Details");
  EXPECT_EQ(view.link_url, "http://www.quorvexsite.com/Home/download/download.asp#HD40873");
  EXPECT_EQ(timer.interval_ms, 7200000);
  EXPECT_TRUE(timer.running);
  http.reply.reset();
  logic.Timer_UpdateTimer();
  EXPECT_FALSE(view.link_visible);
  EXPECT_TRUE(timer.running);
  // The link click opens whatever URL it is given.
  logic.LL_UpdateLinkClick(view.link_url);
  EXPECT_EQ(urls.opened.back(), "http://www.quorvexsite.com/Home/download/download.asp#HD40873");
}

} // namespace
} // namespace lw

namespace lw {
namespace {

// The warnings wait until the window is up: a box shown inside the window's
// creation would hold off a stop signal until someone pressed OK.
TEST(MainLogicStart, WarningsWaitForTheWindowAndShowOnce) {
  // This test builds its own logic so that nothing calls FormCreate on its behalf.
  test::ProgramFolder folder(test::ProgramFolder::Start::later);
  // A truncated settings file gives a start-up warning.
  test::write_file(folder.dir.file("Loomwork.xml"), "<Conf_Settings><lastproj>");
  test::FakeUrlOpener urls;
  test::FakeHttp http;
  MainWindowLogic logic{folder.folders,      folder.settings, folder.conf, folder.catalogue,
                        folder.messages,     folder.timer,    urls,        http,
                        "http://127.0.0.1:9"};
  // FormCreate shows no box at all. The single warning is held until Show_Startup_Problems runs,
  // and a second call shows nothing more.
  logic.FormCreate();
  EXPECT_TRUE(folder.messages.shown.empty());
  logic.Show_Startup_Problems();
  ASSERT_EQ(folder.messages.shown.size(), 1u);
  EXPECT_EQ(folder.messages.shown[0].kind, "warning");
  EXPECT_NE(folder.messages.shown[0].text.find("Loomwork.xml"), std::string::npos);
  logic.Show_Startup_Problems();
  EXPECT_EQ(folder.messages.shown.size(), 1u);
}

} // namespace
} // namespace lw
