/*
 * Writes a set of files to clipboard data in several formats at once, and reads such data back
 * into copy-list entries. FilesMimeData returns a new QMimeData carrying a URL list, the GNOME
 * list, a KDE cut flag, Explorer's drop-effect bytes, the paths as plain text and a mark holding
 * this process's id. ReadClipboardFiles takes the GNOME list first and falls back to the URL list.
 * Any of three cut signals marks a move, and only local absolute paths are kept. The mark is
 * compared with the current process id to tell the program's own data from another program's.
 */
#include "fileops/form/SystemClipboard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include "app/QtGlue.h"
#include "common/Text.h"
#include "platform/Fs.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kGnomeFiles = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCut = QStringLiteral("application/x-kde-cutselection");
// Qt names a Windows clipboard format it does not know this way.
const QString kDropEffect = QStringLiteral("application/x-qt-windows-mime;value=\"Preferred DropEffect\"");
const QString kOwnMark = QStringLiteral("application/x-zelvo-copy-list");

// Explorer's drop effects.
constexpr quint32 kDropEffectCopy = 1;
constexpr quint32 kDropEffectMove = 2;

// This process, as the own mark names it: a copy from another running Zelvo is another program's.
QByteArray OwnMark() {
  return QByteArray::number(QCoreApplication::applicationPid());
}

QByteArray DropEffectBytes(quint32 effect) {
  QByteArray bytes(4, '\0');
  // Little-endian order: the move effect 2 becomes the bytes 02 00 00 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((effect >> (8 * i)) & 0xFF);
  return bytes;
}

std::string EntryOf(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  std::string path = FromQ(QDir::toNativeSeparators(url.toLocalFile()));
  if (!fs::IsAbsolute(path)) return {};
  path = WithoutTrailingSeparators(path);
  if (path.empty()) return {};
  // The trailing separators are removed first, so a folder gets exactly one separator appended, in
  // the copy list's form.
  if (fs::IsDirectory(path)) path += kPathSep;
  return path;
}

}  // namespace

QMimeData* FilesMimeData(const std::vector<std::string>& entries, bool cut) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  QStringList paths;
  for (const std::string& entry : entries) {
    const QString path = ToQ(WithoutTrailingSeparators(entry));
    urls.append(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
    paths.append(path);
  }
  data->setUrls(urls);
  // The first line names the action, followed by one encoded URL per line.
  QByteArray gnome = cut ? "cut" : "copy";
  for (const QUrl& url : urls) gnome += '\n' + url.toEncoded();
  data->setData(kGnomeFiles, gnome);
  if (cut) data->setData(kKdeCut, "1");
  data->setData(kDropEffect, DropEffectBytes(cut ? kDropEffectMove : kDropEffectCopy));
  data->setText(paths.join(QLatin1Char('\n')));
  data->setData(kOwnMark, OwnMark());
  return data;
}

std::optional<ClipboardFiles> ReadClipboardFiles(const QMimeData* data) {
  if (!data) return std::nullopt;
  ClipboardFiles files;
  QList<QUrl> urls;
  if (data->hasFormat(kGnomeFiles)) {
    const QList<QByteArray> lines = data->data(kGnomeFiles).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      // Any first line other than "cut" leaves the paste a copy.
      if (i == 0) {
        files.cut = line == "cut";
      } else if (!line.isEmpty()) {
        urls.append(QUrl::fromEncoded(line));
      }
    }
  }
  // The plain URL list is read only when the GNOME list gave no URL.
  if (urls.isEmpty() && data->hasUrls()) urls = data->urls();
  if (data->hasFormat(kKdeCut) && data->data(kKdeCut).startsWith('1')) files.cut = true;
  if (data->hasFormat(kDropEffect)) {
    const QByteArray effect = data->data(kDropEffect);
    // It is a cut only when the move bit is set without the copy bit, so an effect of 3 (copy and
    // move) stays a copy.
    if (!effect.isEmpty() && (static_cast<unsigned char>(effect[0]) & kDropEffectMove) &&
        !(static_cast<unsigned char>(effect[0]) & kDropEffectCopy))
      files.cut = true;
  }
  for (const QUrl& url : urls) {
    const std::string entry = EntryOf(url);
    if (!entry.empty()) files.entries.push_back(entry);
  }
  // With no usable local entry the caller gets nothing and pastes from its own copy list instead.
  if (files.entries.empty()) return std::nullopt;
  files.ours = data->hasFormat(kOwnMark) && data->data(kOwnMark) == OwnMark();
  return files;
}

}  // namespace zelvo
