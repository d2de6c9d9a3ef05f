#pragma once
#include "ui/main_window.h"
#include "ui_fixture.h"
#include "window_logic/startup.h"

#include <QString>
#include <QtTest>
#include <filesystem>
#include <optional>
#include <string>

namespace lw::test {

inline const char* const kShippedLanguages[] = {"English", "Italiano", "Deutsch", "Français", "Español"};

// The program in a folder with every shipped language, switched to one and
// with a configuration open. The program wants LOOMWORK_SOURCE defined.
struct InLanguage : UiFixture {
  explicit InLanguage(const QString& language)
      : UiFixture([](const TempDir& dir) {
          std::filesystem::create_directories(dir.file("LANGUAGE"));
          for (const char* name : kShippedLanguages)
            std::filesystem::copy_file(fs_path(std::string(LOOMWORK_SOURCE "/LANGUAGE/") + name + ".lng"),
                                       fs_path(dir.file("LANGUAGE/" + std::string(name) + ".lng")));
        }) {
    open_configuration("Line 3");
    app->settings.Language_Name = language.toStdString();
    problem = load_chosen_language(app->catalogue, app->folders.Language_Dir, app->settings);
    app->FLoomworkeFirmWare->Change_Language();
  }
  QString text(int index) const { return QString::fromStdString(app->catalogue.text(index)); }
  std::optional<std::string> problem;
};

// A data-driven test's rows: one for each shipped language, its name in the
// column "language".
inline void add_language_rows() {
  QTest::addColumn<QString>("language");
  for (const char* name : kShippedLanguages)
    QTest::newRow(name) << QString::fromUtf8(name);
}

} // namespace lw::test
