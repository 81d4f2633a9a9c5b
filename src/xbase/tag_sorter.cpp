#include "xbase/tag_sorter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/bytes.h"
#include "platform/file.h"
#include "platform/system_error.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr size_t kChunk = size_t{1} << 16;          // entries sorted in one std::sort call
constexpr size_t kWriteBuffer = size_t{256} << 10;  // bytes gathered before a run write
constexpr size_t kReadBuffer = size_t{64} << 10;    // bytes read ahead per run while merging
// How long the caller waits for the second thread between calls of keep_alive (or reports).
constexpr std::chrono::milliseconds kWaitStep{10};

std::string TemporaryFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) {
    throw Error(ErrorKind::Io,
                "Für die Hilfsdateien zum Sortieren ist kein Ordner für temporäre Dateien da.");
  }
  const std::u8string text = folder.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

// One sorted run in a temporary file; the file goes when this does, or with the process.
struct TagSorter::RunFile {
  platform::File file;
  std::string path;
  uint64_t entries = 0;
  size_t common = 0;  // leading bytes every key of the run shares

  RunFile() {
    const std::string folder = TemporaryFolder();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0;; ++attempt) {
      char name[40];
      std::snprintf(name, sizeof name, "vlup-sortierlauf-%016llx.tmp",
                    static_cast<unsigned long long>(random()));
      path = folder + "/" + name;
      if (file.Open(path, platform::OpenMode::CreateTemporary)) return;
      if (attempt == 20) {
        throw Error(ErrorKind::Io,
                    "Die Hilfsdatei " + path + " zum Sortieren kann nicht angelegt werden (" +
                        platform::SystemErrorText(file.error()) + ").",
                    file.error());
      }
    }
  }
  // The file goes with its handle (a temporary file), even when the process is killed.
  ~RunFile() { file.Close(); }
  void Write(uint64_t offset, const uint8_t* data, size_t size) {
    if (!file.WriteAt(offset, data, size)) {
      throw Error(ErrorKind::Io,
                  "Die Hilfsdatei " + path + " zum Sortieren kann nicht geschrieben werden (" +
                      platform::SystemErrorText(file.error()) + ").",
                  file.error());
    }
  }
  void Read(uint64_t offset, uint8_t* data, size_t size) {
    size_t got = 0;
    if (!file.ReadAt(offset, data, size, &got) || got != size) {
      throw Error(ErrorKind::Io,
                  "Die Hilfsdatei " + path + " zum Sortieren kann nicht gelesen werden (" +
                      platform::SystemErrorText(file.error()) + ").",
                  file.error());
    }
  }
};

// Where the merge takes entries from: a sorted chunk of the part in memory, or a run file.
struct TagSorter::Source {
  const Item* at = nullptr;  // a chunk: its items [at, end) not yet in front, its part's keys
  const Item* end = nullptr;
  const uint8_t* keys = nullptr;
  size_t common = 0;       // leading bytes every key of the source shares
  RunFile* run = nullptr;  // a run: its entries from `read` on, `buffer` holding some
  uint64_t read = 0;
  std::vector<uint8_t> buffer;
  size_t buffered = 0, pos = 0;
  // The entry in front (none when `done`).
  bool done = false;
  uint64_t prefix = 0;
  const uint8_t* key = nullptr;
  uint32_t recno = 0;
};

namespace {

// Runs `job` on a second thread; where no thread can be started, on the caller's when its
// result is asked for.
template <class Job>
auto Launch(Job job) {
  try {
    return std::async(std::launch::async, job);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, job);
  }
}

// Waits for `job`, calling `tick` in between.
template <class Future>
void WaitFor(Future& job, const std::function<void()>& tick) {
  while (job.wait_for(kWaitStep) == std::future_status::timeout) {
    if (tick) tick();
  }
}

}  // namespace

TagSorter::TagSorter(uint16_t key_length, bool weighted, const Collation& collation, size_t budget,
                     uint64_t expected, SortMemory& memory, std::function<void()> keep_alive)
    : k_(key_length),
      weighted_(weighted),
      collation_(collation),
      keep_alive_(std::move(keep_alive)) {
  const size_t per_entry = size_t{k_} + sizeof(Item);
  size_t capacity = std::max<size_t>(
      budget > kWriteBuffer ? (budget - kWriteBuffer) / per_entry : 0, kChunk / 16);
  // More entries than fit: two halves, each at least the smallest run.
  split_ = expected > capacity;
  if (split_) capacity = std::max<size_t>(capacity, kChunk / 8);
  capacity = std::max<size_t>(1, static_cast<size_t>(std::min<uint64_t>(expected, capacity)));
  uint8_t* block = memory.Take(capacity * per_entry);
  // The items of both halves first (so that each array starts aligned), then the keys.
  const size_t first = split_ ? capacity / 2 : capacity;
  parts_[0].capacity = first;
  parts_[1].capacity = capacity - first;
  parts_[0].items = reinterpret_cast<Item*>(block);
  parts_[1].items = parts_[0].items + first;
  parts_[0].keys = block + capacity * sizeof(Item);
  parts_[1].keys = parts_[0].keys + first * k_;
}

TagSorter::~TagSorter() {
  // A run still being written is stopped and dropped (its file removed) before the memory it
  // sorts goes back to the index.
  stop_.store(true);
  if (writing_.valid() &&
      writing_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
    writing_.wait();
  }
  writing_ = {};
}

uint64_t TagSorter::Prefix(const uint8_t* key, size_t from) const {
  // What the order compares first, as one number: the key's eight bytes from `from` on, or
  // for a character order with weights the ranks of their weights (collation.h).
  uint64_t prefix = 0;
  if (weighted_) {
    for (size_t j = from; j < from + 8; ++j) {
      prefix = (prefix << 8) | (j < k_ ? collation_.rank(key[j]) : 0u);
    }
  } else if (from + 8 <= k_) {
    prefix = base::ReadBe64(key + from);
  } else {
    for (size_t j = from; j < from + 8; ++j) prefix = (prefix << 8) | (j < k_ ? key[j] : 0u);
  }
  return prefix;
}

int TagSorter::Tail(const uint8_t* a, const uint8_t* b, size_t from) const {
  // Weights may be equal for different bytes, so a tie of weight prefixes still needs the
  // raw bytes of the prefix; a tie of byte prefixes does not.
  if (weighted_) return collation_.Compare(a + from, b + from, k_ - from);
  const size_t after = from + 8;
  if (after >= k_) return 0;
  return std::memcmp(a + after, b + after, k_ - after);
}

void TagSorter::Add(const uint8_t* key, uint32_t recno) {
  if (parts_[filling_].held == parts_[filling_].capacity) HandOver();
  Part& p = parts_[filling_];
  const size_t entry = p.held++;
  std::memcpy(p.keys + entry * k_, key, k_);
  if (entry == 0) {
    p.common = k_;
  } else if (p.common != 0) {
    p.common = base::SharedLength(p.keys, key, p.common);
  }
  p.items[entry] = Item{0, static_cast<uint32_t>(entry), recno};
  ++count_;
}

// Sorts items [begin, end) of `part`, their prefixes taken behind the part's shared bytes.
void TagSorter::SortRange(Part& part, size_t begin, size_t end) const {
  const size_t from = part.common;
  const uint8_t* keys = part.keys;
  const size_t k = k_;
  for (size_t i = begin; i < end; ++i) {
    part.items[i].prefix = Prefix(keys + size_t{part.items[i].entry} * k, from);
  }
  std::sort(part.items + begin, part.items + end, [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int c = Tail(keys + size_t{a.entry} * k, keys + size_t{b.entry} * k, from);
    if (c != 0) return c < 0;
    return a.recno < b.recno;
  });
}

// On the second thread: creates the run file (telling `created` when it exists or failed),
// sorts a full part and writes it as the run.
std::unique_ptr<TagSorter::RunFile> TagSorter::WriteRun(Part& part,
                                                        std::promise<void>& created) const {
  std::unique_ptr<RunFile> run;
  try {
    run = std::make_unique<RunFile>();
  } catch (...) {
    created.set_value();
    throw;
  }
  created.set_value();
  SortRange(part, 0, part.held);
  run->common = part.common;
  const size_t entry_size = size_t{k_} + 4;
  std::vector<uint8_t> buffer(std::max<size_t>(1, kWriteBuffer / entry_size) * entry_size);
  size_t used = 0;
  uint64_t offset = 0;
  for (size_t i = 0; i < part.held; ++i) {
    const Item& item = part.items[i];
    std::memcpy(buffer.data() + used, part.keys + size_t{item.entry} * k_, k_);
    base::WriteLe32(buffer.data() + used + k_, item.recno);
    used += entry_size;
    if (used == buffer.size() || i + 1 == part.held) {
      if (stop_.load(std::memory_order_relaxed)) return nullptr;
      run->Write(offset, buffer.data(), used);
      offset += used;
      used = 0;
    }
  }
  run->entries = part.held;
  return run;
}

// Hands a full part to the second thread, and waits until its run file exists: a run is on
// disk from the moment its part is handed over, whichever thread writes it.
void TagSorter::StartRun(int part) {
  writing_part_ = part;
  Part* p = &parts_[part];
  auto created = std::make_shared<std::promise<void>>();
  std::future<void> exists = created->get_future();
  writing_ = Launch([this, p, created] { return WriteRun(*p, *created); });
  if (writing_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
    WaitFor(exists, keep_alive_);
  }
  // The caller hears from the sort at every run, as when it wrote each run itself.
  if (keep_alive_) keep_alive_();
}

// Waits for the run being written, if any, calling `tick` meanwhile, and takes it; its part
// is free again.
void TagSorter::FinishRun(const std::function<void()>& tick) {
  if (!writing_.valid()) return;
  WaitFor(writing_, tick);
  runs_.push_back(writing_.get());
  parts_[writing_part_].held = 0;
}

// The part being filled is full: it becomes a run, and gathering goes on in the other half
// (or, with one part only, in the same one once its run is written).
void TagSorter::HandOver() {
  FinishRun(keep_alive_);
  StartRun(filling_);
  if (split_) {
    filling_ ^= 1;
  } else {
    FinishRun(keep_alive_);
  }
}

void TagSorter::Sort(const std::function<void(uint64_t)>& report) {
  Part& p = parts_[filling_];
  const uint64_t spilled = count_ - p.held;
  chunks_.clear();
  for (size_t begin = 0; begin < p.held; begin += kChunk) {
    chunks_.emplace_back(begin, std::min(p.held, begin + kChunk));
  }
  // The chunks are taken one by one by this thread and a helper; this one reports.
  std::atomic<size_t> next{0};
  std::atomic<uint64_t> sorted{0};
  const auto sort_chunks = [this, &p, &next, &sorted](const std::function<void()>& after) {
    for (size_t i; (i = next.fetch_add(1)) < chunks_.size();) {
      SortRange(p, chunks_[i].first, chunks_[i].second);
      sorted.fetch_add(chunks_[i].second - chunks_[i].first);
      if (after) after();
    }
  };
  const std::function<void()> tell = [&] {
    if (report) report(spilled + sorted.load());
  };
  std::future<void> helper;
  if (chunks_.size() > 1) helper = Launch([&] { sort_chunks(nullptr); });
  sort_chunks(tell);
  if (helper.valid()) {
    WaitFor(helper, tell);
    helper.get();
  }
  FinishRun(tell);
  if (report) report(count_);
  StartMerge();
}

void TagSorter::StartMerge() {
  sources_.clear();
  sources_.reserve(runs_.size() + chunks_.size());
  const size_t entry_size = size_t{k_} + 4;
  for (const auto& run : runs_) {
    Source& s = sources_.emplace_back();
    s.run = run.get();
    s.common = run->common;
    s.buffer.resize(std::max<size_t>(1, kReadBuffer / entry_size) * entry_size);
  }
  const Part& p = parts_[filling_];
  for (const auto& [begin, end] : chunks_) {
    Source& s = sources_.emplace_back();
    s.at = p.items + begin;
    s.end = p.items + end;
    s.keys = p.keys;
    s.common = p.common;
  }
  // The bytes every entry of every source shares: each source's own, as far as its first
  // key agrees with the first key of the first source.
  merge_common_ = k_;
  const Source* first = nullptr;
  for (Source& s : sources_) {
    Advance(s);
    if (s.done) continue;
    if (first == nullptr) first = &s;
    merge_common_ = std::min(merge_common_, base::SharedLength(first->key, s.key, s.common));
  }
  for (Source& s : sources_) {
    if (!s.done) s.prefix = Prefix(s.key, merge_common_);
  }
  // The loser tree: leaves n..2n-1 are the sources, node i plays the winners of 2i and 2i+1.
  const auto n = static_cast<uint32_t>(sources_.size());
  tree_.assign(std::max<uint32_t>(n, 1), 0);
  answered_ = false;
  if (n == 0) return;
  const std::function<uint32_t(uint32_t)> play = [&](uint32_t node) -> uint32_t {
    if (node >= n) return node - n;
    const uint32_t a = play(2 * node);
    const uint32_t b = play(2 * node + 1);
    const bool a_wins = SourceLess(sources_[a], sources_[b]);
    tree_[node] = a_wins ? b : a;
    return a_wins ? a : b;
  };
  tree_[0] = play(1);
}

// Whether source a's entry comes before source b's (a source that is done comes last).
bool TagSorter::SourceLess(const Source& a, const Source& b) const {
  if (a.done || b.done) return !a.done;
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  const int c = Tail(a.key, b.key, merge_common_);
  if (c != 0) return c < 0;
  return a.recno < b.recno;
}

// Moves a source to its next entry, or marks it done.
void TagSorter::Advance(Source& s) const {
  if (s.run == nullptr) {
    if (s.at == s.end) {
      s.done = true;
      return;
    }
    const Item& item = *s.at++;
    s.key = s.keys + size_t{item.entry} * k_;
    s.recno = item.recno;
    s.prefix = s.common == merge_common_ ? item.prefix : Prefix(s.key, merge_common_);
    return;
  }
  const size_t entry_size = size_t{k_} + 4;
  if (s.pos == s.buffered) {
    const uint64_t left = s.run->entries - s.read;
    if (left == 0) {
      s.done = true;
      return;
    }
    s.buffered = static_cast<size_t>(std::min<uint64_t>(left, s.buffer.size() / entry_size));
    s.run->Read(s.read * entry_size, s.buffer.data(), s.buffered * entry_size);
    s.read += s.buffered;
    s.pos = 0;
  }
  s.key = s.buffer.data() + s.pos * entry_size;
  s.recno = base::ReadLe32(s.key + k_);
  s.prefix = Prefix(s.key, merge_common_);
  ++s.pos;
}

// The source `winner` has a new entry in front: it plays its way up from its leaf.
void TagSorter::Replay(uint32_t winner) {
  const auto n = static_cast<uint32_t>(sources_.size());
  for (uint32_t node = (winner + n) / 2; node >= 1; node /= 2) {
    if (SourceLess(sources_[tree_[node]], sources_[winner])) std::swap(tree_[node], winner);
  }
  tree_[0] = winner;
}

bool TagSorter::Next(const uint8_t** key, uint32_t* recno) {
  if (sources_.empty()) return false;
  if (answered_) {
    Advance(sources_[tree_[0]]);
    Replay(tree_[0]);
  }
  const Source& front = sources_[tree_[0]];
  answered_ = !front.done;
  if (front.done) return false;
  *key = front.key;
  *recno = front.recno;
  return true;
}

}  // namespace xbase
