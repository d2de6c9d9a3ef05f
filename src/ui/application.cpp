/*
 * Builds every window of the program once, main window first, and records each in windows_
 * together with its catalogue texts and whether a language change re-applies them. Each window
 * receives only the shared members and services it uses. Every dialog after the main window gets
 * the main window as its parent. The Application owns the main window through a unique_ptr and
 * keeps the others as plain pointers. The update ports are assembled here from Qt's event loop and
 * override cursor. They are handed to the site window and then moved into the boot dialog. The
 * main window is attached last.
 */
#include "ui/application.h"

#include "ui/about_window.h"
#include "ui/boot_dialog.h"
#include "ui/dmx_editor.h"
#include "ui/duplicate_conf_dialog.h"
#include "ui/line_test_window.h"
#include "ui/main_window.h"
#include "ui/new_project_dialog.h"
#include "ui/open_conf_dialog.h"
#include "ui/par_gen_editor.h"
#include "ui/plain_text.h"
#include "ui/sheet_conf_dialog.h"
#include "ui/site_window.h"
#include "ui/soft_options_dialog.h"
#include <QApplication>
#include <type_traits>

namespace lw::ui {

// texts is set only when W derives from Translatable, which is checked at compile time; other
// windows are stored with null texts. Each window's labels are switched to plain text as it is
// registered. The same pointer comes back, so creation and registration fit in one assignment.
template <class W> W* Application::add(W* window, LanguageChange language) {
  Translatable* texts = nullptr;
  if constexpr (std::is_base_of_v<Translatable, W>) texts = window;
  windows_.push_back({window, texts, language});
  labels_as_plain_text(window);
  return window;
}

// Follows windows_, so the result is in creation order with the main window first; windows marked
// Skips are left out.
std::vector<Translatable*> Application::language_order() const {
  std::vector<Translatable*> order;
  for (const Window& w : windows_)
    if (w.language == LanguageChange::Reapplies) order.push_back(w.texts);
  return order;
}

// folders is filled from exe_dir in the initialiser list, before the body makes any window that
// takes it.
Application::Application(Services services, const std::string& exe_dir) : folders(program_folders(exe_dir)) {
  constexpr auto kReapplies = LanguageChange::Reapplies;
  constexpr auto kSkips = LanguageChange::Skips;
  FLoomworkeFirmWare = std::make_unique<TFLoomworkeFirmWare>(folders, settings, conf, catalogue, services);
  QWidget* main = add(FLoomworkeFirmWare.get(), kReapplies);
  FNew_Project =
      add(new TFNew_Project(folders, conf, catalogue, services.messages, services.files, main), kReapplies);
  FOpenConf =
      add(new TFOpenConf(folders, conf, catalogue, services.messages, services.files, main), kReapplies);
  // The open dialog creates the duplicate dialog; here it is only registered.
  FDuplicateConf = add(FOpenConf->FDuplicateConf, kReapplies);
  FSheetConf =
      add(new TFSheetConf(folders, conf, catalogue, services.messages, services.files, main), kReapplies);
  FAbout = add(new TFAbout(catalogue, services.urls, main), kSkips);
  // The callback captures this and reaches the main window through it, so it relies on
  // FLoomworkeFirmWare being set, which it is above.
  FSoftOptions = add(new TFSoftOptions(
                         folders, settings, catalogue, services, FLoomworkeFirmWare->timer(),
                         [this] { FLoomworkeFirmWare->Change_Language(); }, main),
                     kReapplies);
  FDMXDefVal = add(new TFDMXDefVal(conf, catalogue, services.messages, services.files, main), kReapplies);
  UpdatePorts ports{services.echo,
                    services.clock,
                    services.launcher,
                    [] { QCoreApplication::processEvents(); },
                    [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
                    [](bool busy) {
                      // QApplication's override cursor is a stack, so each busy=true needs a
                      // matching busy=false to restore the previous cursor.
                      if (busy)
                        QApplication::setOverrideCursor(Qt::WaitCursor);
                      else
                        QApplication::restoreOverrideCursor();
                    }};
  const SheetPorts sheet{services.messages, services.files, services.urls, services.wall, services.pdf};
  FLineTest = add(new TFLineTest(catalogue,
                                 {services.messages, services.clock, services.wall, services.log,
                                  services.make_modbus_master, services.serial_ports},
                                 main),
                  kReapplies);
  FSite = add(
      new TFSite(folders, catalogue, {sheet, ports, {services.wall, services.log}, services.make_echo}, main),
      kReapplies);
  FSite->attach_line_test(FLineTest);
  // ports is moved here, after the site window has been given it above; moving it earlier would
  // hand the site window a moved-from value.
  FBoot = add(new TFBoot(folders, settings, conf, catalogue, services.messages, std::move(ports),
                         {services.wall, services.log}, main),
              kSkips);
  FParGen2 = add(new TFParGen2(folders, conf, catalogue, services.messages, main), kReapplies);
  // attach runs last, when every window pointer in the Application has been set.
  FLoomworkeFirmWare->attach(*this);
}

Application::~Application() = default;

} // namespace lw::ui
