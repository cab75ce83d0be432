#pragma once

#include <QLoggingCategory>

// The window's logging categories, one per area, debug messages off unless turned on:
//   ZELVO_LOG=debug (every area) or ZELVO_LOG=finder,fileops (those areas), or Qt's own
//   QT_LOGGING_RULES="zelvo.*.debug=true" / "zelvo.finder.debug=true".
// The core's log (common/Log.h) is forwarded into the category of its area.
Q_DECLARE_LOGGING_CATEGORY(lcFileOps)
Q_DECLARE_LOGGING_CATEGORY(lcFinder)
Q_DECLARE_LOGGING_CATEGORY(lcBrowser)
Q_DECLARE_LOGGING_CATEGORY(lcPictures)
Q_DECLARE_LOGGING_CATEGORY(lcCache)
Q_DECLARE_LOGGING_CATEGORY(lcApp)

namespace zelvo {

// Applies ZELVO_LOG to the categories and points the core's log at them, for the areas whose
// debug messages are on. Called once at start, after the application object exists.
void StartLogging();

}  // namespace zelvo
