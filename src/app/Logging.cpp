#include "app/Logging.h"

#include <QString>

#include "common/Log.h"

Q_LOGGING_CATEGORY(lcFileOps, "zelvo.fileops", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFinder, "zelvo.finder", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBrowser, "zelvo.browser", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPictures, "zelvo.pictures", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCache, "zelvo.cache", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "zelvo.app", QtInfoMsg)
// The window runs no command-line code, but the core may name that area: it has a category too.
Q_LOGGING_CATEGORY(lcCli, "zelvo.cli", QtInfoMsg)

namespace zelvo {
namespace {

// The categories in the order of logging::Area.
using Category = const QLoggingCategory& (*)();
constexpr Category kCategories[logging::kAreaCount] = {lcFileOps, lcFinder, lcBrowser, lcPictures,
                                                       lcCache,   lcApp,    lcCli};

const QLoggingCategory& CategoryOf(logging::Area area) {
  return kCategories[static_cast<int>(area)]();
}

}  // namespace

void StartLogging() {
  const QByteArray setting = qgetenv("ZELVO_LOG");
  const unsigned wanted = logging::AreasFromSetting(setting.toStdString());
  QString rules;
  for (int i = 0; i < logging::kAreaCount; ++i)
    if (wanted & (1u << i))
      rules += QString::fromLatin1(logging::CategoryName(static_cast<logging::Area>(i))) + ".debug=true\n";
  // QT_LOGGING_RULES, read by Qt itself, is applied over these.
  if (!rules.isEmpty()) QLoggingCategory::setFilterRules(rules);

  unsigned areas = 0;
  for (int i = 0; i < logging::kAreaCount; ++i)
    if (CategoryOf(static_cast<logging::Area>(i)).isDebugEnabled()) areas |= 1u << i;
  logging::SetSink(
      [](logging::Area area, std::string_view line) {
        QMessageLogger().debug(CategoryOf(area)).noquote()
            << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
      },
      areas);
}

}  // namespace zelvo
