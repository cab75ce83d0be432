#include "common/ParallelWalk.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>

#include "common/Text.h"
#include "platform/Environment.h"
#include "platform/PathSep.h"
#include "platform/ReadFolder.h"

namespace zelvo {
namespace {

// The width chosen by measurement on this 2-core machine with a virtual disk (README,
// Benchmarks): cold, 8 folder reads in flight did as well as 4, and 16 did worse; the figures of
// a loaded machine separate the narrower widths poorly.
constexpr int kDefaultThreads = 8;
constexpr int kMostThreads = 64;
// How many folders the pool may have read (or be reading) ahead of the walk. A folder read
// ahead keeps its handle only while its sub-folders are still to be opened, so this bounds the
// handles as well as the memory of the names; 256 took a cold walk from ~7 s to ~5 s against 64.
constexpr int kReadAhead = 256;
// Folders above this depth have their sub-folders read ahead by the pool; deeper ones are read
// by the walk itself when it reaches them, one level at a time, with their parent closed while
// the walk is inside (fs::ReadFolder::Suspend) — so that a tree of any depth needs few handles.
constexpr int kPoolDepth = fs::kWalkHeldLevels;

struct FileIdHash {
  std::size_t operator()(const fs::FileId& id) const {
    return std::hash<uint64_t>()(id.index * 31 + id.volume);
  }
};

// One folder of the tree: read by the pool or by the walk, then walked.
struct Node : std::enable_shared_from_this<Node> {
  enum class State { Waiting, Reading, Read, Dropped };

  Node(std::string entryName, Node* holder, int level)
      : name(std::move(entryName)), parent(holder), depth(level) {}

  std::string name;  // its name in its parent ("" for the walked folder)
  Node* parent;      // null for the walked folder
  // Keeps the parent alive while the pool opens this folder through it.
  std::shared_ptr<Node> parentRef;
  int depth;  // 1 for the walked folder
  fs::ReadFolder folder;

  // Guarded by the walk's mutex.
  State state = State::Waiting;
  bool byPool = false;   // read by the pool: counted in the read-ahead until the walk takes it
  bool dropped = false;  // the walk will never enter it: the pool drops it once read
  int pendingOpens = 0;  // sub-folders that the pool still has to open through `folder`

  // Written by whoever reads the folder, read by the walk once it is Read.
  bool opened = false;
  int openError = 0;
  bool otherFileSystem = false;
  fs::FileId id;
  bool identified = false;
  std::vector<WalkEntry> entries;
  std::vector<std::shared_ptr<Node>> children;  // its sub-folders, in the order of their entries
  int readError = 0;
};

class Walk {
 public:
  Walk(const std::string& top, const WalkOptions& options, WalkVisitor& visitor)
      : options_(options),
        visitor_(visitor),
        path_(WithTrailingSeparator(top)),
        topText_(top),
        threads_(options.threads > 0 ? std::min(options.threads, kMostThreads) : WalkThreads()),
        readAheadLimit_(ReadAheadLimit()),
        usePool_(threads_ > 1) {}

  ~Walk() {
    Halt();
    for (std::thread& t : pool_) t.join();
  }

  bool Run() {
    auto top = std::make_shared<Node>(std::string(), nullptr, 1);
    top->state = Node::State::Reading;
    Read(*top);
    top->state = Node::State::Read;
    if (!top->opened) {
      visitor_.FolderUnreadable(path_, top->openError);
      return false;
    }
    if (top->identified) {
      seen_.insert(top->id);
      topVolume_ = top->id.volume;
    }
    if (usePool_) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        Settle(*top);  // now its sub-folders go to the pool
      }
      for (int i = 0; i < threads_; ++i) pool_.emplace_back([this] { PoolThread(); });
    }
    Consume(std::move(top));
    return true;
  }

 private:
  struct Frame {
    std::shared_ptr<Node> node;
    std::size_t next = 0;   // the entry after the one being handled
    std::size_t child = 0;  // the next of node->children
    std::size_t pathLength = 0;
  };

  bool Excluded(const std::string& name) const { return options_.exclude.Matches(name); }

  // Opens and reads `n` (its state Reading, taken by the caller). Works without the mutex but for
  // telling the parent that the open is done.
  void Read(Node& n) {
    if (n.parent == nullptr) {
      n.opened = n.folder.Open(topText_.empty() ? std::string(".") : topText_);
    } else {
      n.opened = n.folder.OpenChild(n.parent->folder, n.name);
      if (usePool_ && n.parent->depth < kPoolDepth) {
        // The parent's handle is closed once the last of its sub-folders is open.
        std::shared_ptr<Node> parent;
        const std::lock_guard<std::mutex> lock(mutex_);
        parent = std::move(n.parentRef);
        OpenedThrough(*n.parent);
      }
    }
    if (!n.opened) {
      n.openError = n.folder.ErrorCode();
      return;
    }
    n.identified = n.folder.Id(n.id);
    if (n.parent != nullptr && options_.oneFileSystem && n.identified && n.id.volume != topVolume_) {
      n.otherFileSystem = true;
      n.folder.Close();
      return;
    }
    for (std::size_t seen = 0; n.folder.Next(); ++seen) {
      // A walk that has ended waits for its pool: a large folder is not examined to its end.
      if (seen % 256 == 255 && halted_.load(std::memory_order_relaxed)) break;
      const std::string& name = n.folder.Name();
      if (Excluded(name)) continue;
      WalkEntry& e = n.entries.emplace_back();
      e.name = name;
      if (n.folder.Kind() == fs::EntryType::Directory) {
        e.folder = true;
      } else if (!n.folder.StatCurrent(e.info)) {
        e.statError = fs::LastError();
        if (e.statError == 0) e.statError = fs::kErrorNotFound;
      } else if (e.info.IsDirectory() && !e.info.IsLink()) {
        e.folder = true;
      }
      if (e.folder) n.children.push_back(std::make_shared<Node>(name, &n, n.depth + 1));
    }
    n.readError = n.folder.ErrorCode();
  }

  // A sub-folder of `parent` is open (or will never be opened): once none is left to open, the
  // parent's handle is closed. With the mutex held.
  static void OpenedThrough(Node& parent) {
    if (--parent.pendingOpens == 0) parent.folder.Close();
  }

  // `n` has just been read (or failed to open). Hands its sub-folders to the pool where it reads
  // ahead at this depth, and wakes whoever waits for them (only those: under load every wake-up
  // costs a turn on a busy processor). With the mutex held.
  void Settle(Node& n) {
    if (&n == awaited_) read_.notify_one();
    if (n.dropped) {
      n.state = Node::State::Dropped;
      if (n.byPool) --readAhead_;
      DropChildren(n);
      WakePool(1);
      return;
    }
    n.state = Node::State::Read;
    if (!n.opened || n.otherFileSystem || !usePool_ || n.depth >= kPoolDepth) return;
    if (n.children.empty()) {
      n.folder.Close();  // nothing is opened through it
      return;
    }
    n.pendingOpens = static_cast<int>(n.children.size());
    // The first sub-folder last, on top: the pool takes first what the walk needs first.
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) waiting_.push_back(*it);
    WakePool(n.children.size());
  }

  // Wakes up to `count` idle threads of the pool. With the mutex held.
  void WakePool(std::size_t count) {
    for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(idle_); ++i) more_.notify_one();
  }

  // Drops the sub-folders of `n` that the walk will never enter. With the mutex held.
  void DropChildren(Node& n) {
    std::vector<Node*> todo{&n};
    while (!todo.empty()) {
      Node* x = todo.back();
      todo.pop_back();
      for (const std::shared_ptr<Node>& c : x->children) {
        switch (c->state) {
          case Node::State::Waiting:
            c->state = Node::State::Dropped;
            if (x->pendingOpens > 0) OpenedThrough(*x);
            break;
          case Node::State::Reading:
            c->dropped = true;  // its reader drops it
            break;
          case Node::State::Read:
            c->state = Node::State::Dropped;
            if (c->byPool) --readAhead_;
            todo.push_back(c.get());
            break;
          case Node::State::Dropped:
            break;
        }
      }
      if (x->pendingOpens == 0 && x->state != Node::State::Reading) x->folder.Close();
    }
  }

  // Lets go of the folders on top of the pool's stack that no longer wait for it. With the mutex
  // held; true when one waits there.
  bool SomethingWaits() {
    while (!waiting_.empty()) {
      const std::shared_ptr<Node> n = waiting_.back().lock();
      if (n && n->state == Node::State::Waiting) return true;
      waiting_.pop_back();
    }
    return false;
  }

  void PoolThread() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      more_.wait(lock, [this] { return stop_ || (readAhead_ < readAheadLimit_ && SomethingWaits()); });
      --idle_;
      if (stop_) return;
      const std::shared_ptr<Node> n = waiting_.back().lock();
      waiting_.pop_back();
      // A waiting folder's parent lives (it holds the folder): keep it so while it is opened.
      n->parentRef = n->parent->shared_from_this();
      n->state = Node::State::Reading;
      n->byPool = true;
      ++readAhead_;
      lock.unlock();
      Read(*n);
      lock.lock();
      Settle(*n);
    }
  }

  // Makes sure that the sub-folder `c` has been read, reading it here when the pool has not
  // begun it.
  void Take(Node& c) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (c.state == Node::State::Waiting) {
        c.state = Node::State::Reading;
        lock.unlock();
        Read(c);
        lock.lock();
        Settle(c);
        return;
      }
      if (c.state == Node::State::Read) {
        if (c.byPool) {
          c.byPool = false;
          --readAhead_;
          WakePool(1);
        }
        return;
      }
      awaited_ = &c;
      read_.wait(lock);
      awaited_ = nullptr;
    }
  }

  // Drops a sub-folder that the walk has read but will not enter.
  void Drop(Node& c) {
    const std::lock_guard<std::mutex> lock(mutex_);
    c.state = Node::State::Dropped;
    DropChildren(c);
    WakePool(kMostThreads);
  }

  // Stops the pool from taking further folders.
  void Halt() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      halted_.store(true, std::memory_order_relaxed);
    }
    more_.notify_all();
  }

  void Consume(std::shared_ptr<Node> top) {
    std::vector<Frame> frames;
    // However the walk ends, the pool takes nothing more before the folders go (a waiting folder
    // is opened through its parent, which lives no longer than the frames that hold it).
    struct HaltFirst {
      Walk& walk;
      ~HaltFirst() { walk.Halt(); }
    } haltFirst{*this};
    frames.push_back({std::move(top), 0, 0, path_.size()});
    visitor_.FolderEntered(path_);
    while (!frames.empty()) {
      Frame& f = frames.back();
      Node& n = *f.node;
      if (f.next == n.entries.size()) {
        if (!Leave(frames, n.readError)) return;
        continue;
      }
      const WalkEntry& e = n.entries[f.next++];
      visitor_.EntrySeen();
      if (!e.folder) {
        visitor_.Entry(path_, e);
      } else {
        std::shared_ptr<Node> c = n.children[f.child++];
        Take(*c);
        if (!c->opened) {
          const std::size_t length = path_.size();
          path_ += e.name;
          path_ += kPathSep;
          visitor_.FolderUnreadable(path_, c->openError);
          path_.resize(length);
        } else if (c->otherFileSystem || (c->identified && !seen_.insert(c->id).second)) {
          // Another file system, or a folder met a second time: not entered.
          Drop(*c);
        } else {
          if (n.depth >= kPoolDepth) n.folder.Suspend();
          const std::size_t length = path_.size();
          path_ += e.name;
          path_ += kPathSep;
          frames.push_back({std::move(c), 0, 0, length});
          visitor_.FolderEntered(path_);
          continue;  // the stop test follows the sub-folder's walk
        }
        n.children[f.child - 1].reset();
      }
      if (visitor_.ShouldStop()) return;
    }
  }

  // Leaves the innermost folder (its reading ended with `error`), and takes its parent up again
  // where that was closed; a parent that cannot be taken up again is left as well. False when the
  // walk is to stop.
  bool Leave(std::vector<Frame>& frames, int error) {
    for (;;) {
      Frame done = std::move(frames.back());
      frames.pop_back();
      visitor_.FolderLeft(path_, error);
      path_.resize(done.pathLength);
      if (frames.empty()) return true;
      Frame& up = frames.back();
      Node& parent = *up.node;
      error = 0;
      if (parent.depth >= kPoolDepth && !parent.folder.Resume(done.node->folder))
        error = parent.folder.ErrorCode();
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        done.node->folder.Close();
      }
      parent.children[up.child - 1].reset();
      done.node.reset();
      if (error == 0) return !visitor_.ShouldStop();
      // The parent is out of reach: its other entries are left out, and the walk goes on with its
      // own parent's.
    }
  }

  const WalkOptions& options_;
  WalkVisitor& visitor_;
  std::string path_;  // the path of the folder being walked, ending in the separator
  const std::string topText_;
  uint64_t topVolume_ = 0;
  std::unordered_set<fs::FileId, FileIdHash> seen_;

  std::mutex mutex_;
  std::condition_variable more_;  // the pool may take a folder, or is to stop
  std::condition_variable read_;  // a folder was read
  // Folders read ahead within the handles the process may hold: the walk's own levels, the
  // pool's reads and the caller's files keep half of them.
  static int ReadAheadLimit() {
    const std::size_t allowed = fs::ReadFolder::OpenFoldersAllowed();
    const std::size_t room = allowed > 2 * kPoolDepth ? (allowed - 2 * kPoolDepth) / 2 : 0;
    return static_cast<int>(std::clamp<std::size_t>(room, 4, kReadAhead));
  }

  const int threads_;
  const int readAheadLimit_;
  const bool usePool_;  // one thread: the walk reads every folder itself, the pool is not made
  std::vector<std::weak_ptr<Node>> waiting_;  // folders for the pool, the next one last
  int readAhead_ = 0;
  int idle_ = 0;             // threads of the pool waiting for a folder to read
  Node* awaited_ = nullptr;  // the folder the walk waits for, if it does
  bool stop_ = false;
  std::atomic<bool> halted_{false};  // stop_, for the pool's reads to look at without the mutex
  std::vector<std::thread> pool_;
};

}  // namespace

int WalkThreads() {
  const std::string text = EnvironmentVariable("ZELVO_WALK_THREADS");
  char* end = nullptr;
  const long n = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  if (n >= 1 && n <= kMostThreads && end && *end == '\0') return static_cast<int>(n);
  return kDefaultThreads;
}

bool WalkTree(const std::string& top, const WalkOptions& options, WalkVisitor& visitor) {
  Walk walk(top, options, visitor);
  return walk.Run();
}

}  // namespace zelvo
