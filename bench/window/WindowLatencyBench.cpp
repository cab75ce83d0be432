// How long the window keeps its events waiting while long work runs through its handlers.
//
//   bench_window [--dir PATH] [--paste-mib M] [--delete-entries N]
//
// In a scratch folder under PATH (/dev/shm by default, so that the disk does not set the pace)
// it makes one file of M MiB of real data (2,048 by default) and, twice, a tree of N entries
// (400,000 by default: folders of 1,000 empty files each). Then
//   paste   the bare core (PasteEntry) copies the file, then the window's paste button does
//   delete  the bare core (DeleteFolderTree) deletes one tree, then the window's delete button
//           deletes the other
// While the window works, another thread posts an event to the window every 20 ms, stamped with
// the time it was posted; the window's thread notes how long each waited before it ran. Prints a
// table and, per operation, the line
//   window-latency <operation> p99=NN max=NN slowdown=N.NN
// (milliseconds; slowdown = time through the window ÷ time of the bare core operation).
#include <QApplication>
#include <QEvent>
#include <QTableView>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "common/BenchSupport.h"
#include "fileops/FolderDelete.h"
#include "fileops/PasteEntry.h"
#include "platform/Fs.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"

namespace zelvo {
namespace {

using bench::Clock;
using bench::Seconds;

constexpr auto kPostEvery = std::chrono::milliseconds(20);
constexpr int kFilesPerFolder = 999;  // with its folder, 1,000 entries

// An event that carries the time it was posted.
struct StampedEvent final : QEvent {
  static QEvent::Type Kind() {
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  explicit StampedEvent(Clock::time_point at) : QEvent(Kind()), posted(at) {}
  Clock::time_point posted;
};

// Receives the stamped events on the window's thread and notes their waits.
class Receiver final : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != StampedEvent::Kind()) return QObject::event(e);
    waits.push_back(Seconds(Clock::now() - static_cast<StampedEvent*>(e)->posted) * 1000.0);
    return true;
  }
  std::vector<double> waits;
};

// Posts a stamped event every 20 ms from a thread of its own while it lives.
class Poster {
 public:
  explicit Poster(Receiver& receiver)
      : thread_([this, &receiver] {
          auto next = Clock::now();
          while (!stop_.load()) {
            QCoreApplication::postEvent(&receiver, new StampedEvent(Clock::now()));
            next += kPostEvery;
            std::this_thread::sleep_until(next);
          }
        }) {}
  ~Poster() {
    stop_.store(true);
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void WriteData(const std::string& path, std::size_t mib) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::vector<char> chunk(std::size_t{1} << 20);
  for (std::size_t m = 0; m < mib; ++m) {
    for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>((i * 131 + m * 7) | 1);
    if (write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) {
      std::perror(path.c_str());
      std::exit(1);
    }
  }
  close(fd);
}

void MakeTree(const std::string& root, long entries) {
  fs::CreateDirectory(root);
  for (long made = 0, folder = 0; made < entries; ++folder) {
    const std::string dir = root + "/d" + std::to_string(folder);
    fs::CreateDirectory(dir);
    ++made;
    for (int i = 0; i < kFilesPerFolder && made < entries; ++i, ++made) {
      const int fd =
          open((dir + "/f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) {
        std::perror(dir.c_str());
        std::exit(1);
      }
      close(fd);
    }
  }
}

struct Outcome {
  const char* name;
  double bare = 0;
  double window = 0;
  std::vector<double> waits;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t at =
      std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
  return values[at];
}

Row ListRow(const std::string& name, int icon) {
  Row r;
  r.caption = QString::fromStdString(name);
  r.listedName = r.caption;
  r.subItems = {QStringLiteral(" "), QString()};
  r.imageIndex = icon;
  return r;
}

// Runs one of the window's handlers with the stamped events going; returns its time.
double ThroughTheWindow(Receiver& receiver, const std::function<void()>& handler) {
  QCoreApplication::processEvents();
  receiver.waits.clear();
  const auto start = Clock::now();
  {
    Poster poster(receiver);
    handler();
  }
  const double elapsed = Seconds(Clock::now() - start);
  // The events posted while the handler ran and not handled yet still count.
  QCoreApplication::processEvents();
  return elapsed;
}

}  // namespace
}  // namespace zelvo

int main(int argc, char** argv) {
  using namespace zelvo;
  std::string base = "/dev/shm";
  std::size_t pasteMiB = 2048;
  long deleteEntries = 400000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--dir")
      base = argv[i + 1];
    else if (option == "--paste-mib")
      pasteMiB = std::strtoul(argv[i + 1], nullptr, 10);
    else if (option == "--delete-entries")
      deleteEntries = std::strtol(argv[i + 1], nullptr, 10);
    else {
      std::fprintf(stderr, "bench_window: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string scratch = bench::MakeScratchFolder(base + "/zelvo-window-bench.XXXXXX");
  if (scratch.empty()) return 1;

  test::FakeWorld world;
  world.dialogs.answerYes = true;
  TFormMain form(world.services());
  form.show();
  Receiver receiver;
  std::vector<Outcome> outcomes;

  // ---- paste ----
  {
    std::printf("making %zu MiB of data in %s\n", pasteMiB, scratch.c_str());
    std::fflush(stdout);
    const std::string source = scratch + "/big.bin";
    WriteData(source, pasteMiB);
    const std::string bare = scratch + "/bare/";
    const std::string windowed = scratch + "/window/";
    fs::CreateDirectory(bare);
    fs::CreateDirectory(windowed);
    Outcome o{"paste", 0, 0, {}};
    auto start = Clock::now();
    PasteEntry(source, bare);
    o.bare = Seconds(Clock::now() - start);
    bench::RemoveMadeFolder(bare);

    FormProbe::ListedFolder(form) = windowed;
    FormProbe::LocalListing(form) = 1;
    FormProbe::CopyList(form) = source + CopyListSeparator;
    o.window = ThroughTheWindow(receiver, [&] { form.FileToolButton3Click(); });
    o.waits = receiver.waits;
    struct ::stat st {};
    if (::stat((windowed + "big.bin").c_str(), &st) != 0 ||
        static_cast<std::size_t>(st.st_size) != pasteMiB << 20) {
      std::fprintf(stderr, "bench_window: the window's paste did not make the whole copy\n");
      return 1;
    }
    bench::RemoveMadeFolder(windowed);
    fs::DeleteFile(source);
    outcomes.push_back(o);
  }

  // ---- delete ----
  {
    std::printf("making two trees of %ld entries\n", deleteEntries);
    std::fflush(stdout);
    const std::string bare = scratch + "/bare-tree";
    const std::string windowed = scratch + "/window-tree";
    MakeTree(bare, deleteEntries);
    MakeTree(windowed, deleteEntries);
    Outcome o{"delete", 0, 0, {}};
    auto start = Clock::now();
    const bool bareGone = DeleteFolderTree(bare);
    o.bare = Seconds(Clock::now() - start);

    FormProbe::ListedFolder(form) = scratch + "/";
    FormProbe::LocalListing(form) = 1;
    form.ListView1Rows->Reset({ListRow("window-tree", 4)});
    form.ListView1->selectAll();
    o.window = ThroughTheWindow(receiver, [&] { form.FileToolButton4Click(); });
    o.waits = receiver.waits;
    if (!bareGone || fs::Exists(windowed)) {
      std::fprintf(stderr, "bench_window: a tree was not deleted\n");
      return 1;
    }
    outcomes.push_back(o);
  }
  bench::RemoveMadeFolder(scratch);

  std::printf("\n%-8s %9s %9s %9s %7s %8s %8s %8s\n", "work", "bare s", "window s", "slowdown", "events",
              "p50 ms", "p99 ms", "max ms");
  for (const Outcome& o : outcomes)
    std::printf("%-8s %9.3f %9.3f %9.2f %7zu %8.1f %8.1f %8.1f\n", o.name, o.bare, o.window,
                o.window / o.bare, o.waits.size(), Percentile(o.waits, 0.5), Percentile(o.waits, 0.99),
                o.waits.empty() ? 0.0 : *std::max_element(o.waits.begin(), o.waits.end()));
  std::printf("\n");
  for (const Outcome& o : outcomes)
    std::printf("window-latency %s p99=%.0f max=%.0f slowdown=%.2f\n", o.name, Percentile(o.waits, 0.99),
                o.waits.empty() ? 0.0 : *std::max_element(o.waits.begin(), o.waits.end()), o.window / o.bare);
  return 0;
}
