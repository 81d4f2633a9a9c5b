#include "xbase/tag_sorter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "base/bytes.h"
#include "platform/file.h"
#include "platform/system_error.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr size_t kChunk = size_t{1} << 16;          // entries sorted in one std::sort call
constexpr size_t kWriteBuffer = size_t{256} << 10;  // bytes gathered before a run write
constexpr size_t kReadBuffer = size_t{64} << 10;    // bytes read ahead per run while merging
constexpr size_t kKeepAliveEvery = 4096;            // entries written between calls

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

// One sorted run in a temporary file; the file goes when this does.
struct TagSorter::RunFile {
  platform::File file;
  std::string path;
  uint64_t entries = 0;

  RunFile() {
    const std::string folder = TemporaryFolder();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0;; ++attempt) {
      char name[40];
      std::snprintf(name, sizeof name, "vlup-sortierlauf-%016llx.tmp",
                    static_cast<unsigned long long>(random()));
      path = folder + "/" + name;
      if (file.Open(path, platform::OpenMode::CreateNew)) return;
      if (attempt == 20) {
        throw Error(ErrorKind::Io,
                    "Die Hilfsdatei " + path + " zum Sortieren kann nicht angelegt werden (" +
                        platform::SystemErrorText(file.error()) + ").",
                    file.error());
      }
    }
  }
  ~RunFile() {
    file.Close();
    platform::RemoveFileIfExists(path, nullptr);
  }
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

// Where the merge takes entries from: a sorted chunk of the entries in memory, or a run file.
struct TagSorter::Source {
  size_t at = 0, end = 0;  // a chunk: items_[at, end)
  RunFile* run = nullptr;  // a run: its entries from `read` on, `buffer` holding some
  uint64_t read = 0;
  std::vector<uint8_t> buffer;
  size_t buffered = 0, pos = 0;
  // The entry in front.
  uint64_t prefix = 0;
  const uint8_t* key = nullptr;
  uint32_t recno = 0;
};

TagSorter::TagSorter(const KeyOrder& order, uint16_t key_length, bool weighted,
                     const Collation& collation, size_t budget, uint64_t expected,
                     SortMemory& memory, std::function<void()> keep_alive)
    : order_(order),
      k_(key_length),
      weighted_(weighted),
      collation_(collation),
      keep_alive_(std::move(keep_alive)) {
  const size_t per_entry = size_t{k_} + sizeof(uint32_t) + sizeof(Item);
  capacity_ = std::max<size_t>(budget > kWriteBuffer ? (budget - kWriteBuffer) / per_entry : 0,
                               kChunk / 16);
  capacity_ = std::max<size_t>(1, static_cast<size_t>(std::min<uint64_t>(expected, capacity_)));
  uint8_t* block = memory.Take(capacity_ * per_entry);
  items_ = reinterpret_cast<Item*>(block);
  recnos_ = reinterpret_cast<uint32_t*>(block + capacity_ * sizeof(Item));
  keys_ = block + capacity_ * (sizeof(Item) + sizeof(uint32_t));
}

TagSorter::~TagSorter() = default;

uint64_t TagSorter::Prefix(const uint8_t* key) const {
  // What the order compares first, as one number: the leading bytes of the key, or for a
  // character order with weights the leading weights.
  uint64_t prefix = 0;
  if (weighted_) {
    for (size_t j = 0; j < 4; ++j) {
      prefix = (prefix << 16) | (j < k_ ? collation_.weight(key[j]) : 0u);
    }
  } else {
    for (size_t j = 0; j < 8; ++j) prefix = (prefix << 8) | (j < k_ ? key[j] : 0u);
  }
  return prefix;
}

bool TagSorter::Less(uint64_t pa, const uint8_t* ka, uint32_t ra, uint64_t pb, const uint8_t* kb,
                     uint32_t rb) const {
  if (pa != pb) return pa < pb;
  return order_.Entries(ka, ra, kb, rb) < 0;
}

void TagSorter::Add(const uint8_t* key, uint32_t recno) {
  if (held_ == capacity_) SpillRun();
  const auto entry = static_cast<uint32_t>(held_++);
  std::memcpy(keys_ + size_t{entry} * k_, key, k_);
  recnos_[entry] = recno;
  items_[entry] = Item{Prefix(key), entry};
  ++count_;
}

// Sorts items_ in chunks of kChunk entries (each chunk on its own, so that no single call
// holds the thread for long).
void TagSorter::SortChunks(const std::function<void(size_t)>& after_chunk) {
  chunks_.clear();
  const auto less = [this](const Item& a, const Item& b) {
    return Less(a.prefix, EntryKey(a.entry), recnos_[a.entry], b.prefix, EntryKey(b.entry),
                recnos_[b.entry]);
  };
  for (size_t begin = 0; begin < held_; begin += kChunk) {
    const size_t end = std::min(held_, begin + kChunk);
    std::sort(items_ + begin, items_ + end, less);
    chunks_.emplace_back(begin, end);
    after_chunk(end);
  }
}

void TagSorter::SpillRun() {
  SortChunks([this](size_t) {
    if (keep_alive_) keep_alive_();
  });
  auto run = std::make_unique<RunFile>();
  StartMerge(false);
  const size_t entry_size = size_t{k_} + 4;
  std::vector<uint8_t> buffer;
  buffer.reserve(kWriteBuffer / entry_size * entry_size);
  uint64_t offset = 0;
  const uint8_t* key = nullptr;
  uint32_t recno = 0;
  while (Next(&key, &recno)) {
    buffer.insert(buffer.end(), key, key + k_);
    uint8_t r[4];
    base::WriteLe32(r, recno);
    buffer.insert(buffer.end(), r, r + 4);
    ++run->entries;
    if (buffer.size() + entry_size > buffer.capacity()) {
      run->Write(offset, buffer.data(), buffer.size());
      offset += buffer.size();
      buffer.clear();
    }
    if (keep_alive_ && run->entries % kKeepAliveEvery == 0) keep_alive_();
  }
  if (!buffer.empty()) run->Write(offset, buffer.data(), buffer.size());
  runs_.push_back(std::move(run));
  held_ = 0;
  chunks_.clear();
  sources_.clear();
  heap_.clear();
  last_ = nullptr;
}

void TagSorter::Sort(const std::function<void(uint64_t)>& report) {
  const uint64_t spilled = count_ - held_;
  SortChunks([&](size_t sorted) {
    if (report) report(spilled + sorted);
  });
  if (report) report(count_);
  StartMerge(true);
}

void TagSorter::StartMerge(bool with_runs) {
  sources_.clear();
  heap_.clear();
  last_ = nullptr;
  if (with_runs) {
    for (const auto& run : runs_) {
      auto s = std::make_unique<Source>();
      s->run = run.get();
      const size_t entry_size = size_t{k_} + 4;
      s->buffer.resize(std::max<size_t>(1, kReadBuffer / entry_size) * entry_size);
      sources_.push_back(std::move(s));
    }
  }
  for (const auto& [begin, end] : chunks_) {
    auto s = std::make_unique<Source>();
    s->at = begin;
    s->end = end;
    sources_.push_back(std::move(s));
  }
  for (const auto& s : sources_) {
    // A chunk starts on its first entry; a run is read from its start.
    if (s->run == nullptr) --s->at;
    if (Advance(*s)) heap_.push_back(s.get());
  }
  std::make_heap(heap_.begin(), heap_.end(),
                 [this](const Source* a, const Source* b) { return SourceLess(*b, *a); });
}

bool TagSorter::SourceLess(const Source& a, const Source& b) const {
  return Less(a.prefix, a.key, a.recno, b.prefix, b.key, b.recno);
}

// Moves a source to its next entry; false when it has none.
bool TagSorter::Advance(Source& s) {
  if (s.run == nullptr) {
    if (++s.at >= s.end) return false;
    const Item& item = items_[s.at];
    s.prefix = item.prefix;
    s.key = EntryKey(item.entry);
    s.recno = recnos_[item.entry];
    return true;
  }
  const size_t entry_size = size_t{k_} + 4;
  if (s.pos == s.buffered) {
    const uint64_t left = s.run->entries - s.read;
    if (left == 0) return false;
    s.buffered = static_cast<size_t>(std::min<uint64_t>(left, s.buffer.size() / entry_size));
    s.run->Read(s.read * entry_size, s.buffer.data(), s.buffered * entry_size);
    s.read += s.buffered;
    s.pos = 0;
  }
  s.key = s.buffer.data() + s.pos * entry_size;
  s.recno = base::ReadLe32(s.key + k_);
  s.prefix = Prefix(s.key);
  ++s.pos;
  return true;
}

bool TagSorter::Next(const uint8_t** key, uint32_t* recno) {
  const auto after = [this](const Source* a, const Source* b) { return SourceLess(*b, *a); };
  if (last_ != nullptr && Advance(*last_)) {
    heap_.push_back(last_);
    std::push_heap(heap_.begin(), heap_.end(), after);
  }
  last_ = nullptr;
  if (heap_.empty()) return false;
  std::pop_heap(heap_.begin(), heap_.end(), after);
  last_ = heap_.back();
  heap_.pop_back();
  *key = last_->key;
  *recno = last_->recno;
  return true;
}

}  // namespace xbase
