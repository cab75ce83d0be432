/*
 * Tries the translations folder beside the program first and then Qt's own. It installs the first
 * translator that loads. Each attempt is parented to the application, and one that fails is
 * deleted before the next folder is tried.
 */
#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace zelvo {

bool InstallQtTranslation() {
  auto* app = QCoreApplication::instance();
  // With no application object, there is nothing to install the translator into.
  if (!app) return false;
  const QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  for (const QString& folder : folders) {
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) &&
        QCoreApplication::installTranslator(translator))
      return true;
    delete translator;
  }
  return false;
}

}  // namespace zelvo
