// One NSX compound index file as the table component uses it: the list of tags, creating a
// tag over the records of a table (built in bulk), keeping every tag right when records are
// appended or changed, and cursors to walk a tag.
//
// Typical use by a table:
//   auto index = NsxIndex::Open(path, writable);   // or NsxIndex::Create(path)
//   index->Bind(layout);                            // compiles the tags' expressions
//   index->UpdateRecord(recno, &old_record, &new_record);  // on every write of a record
//   index->Flush();                                 // at a commit point
//   auto cursor = index->OpenCursor(*index->FindTag("NAME"));
//
// Character keys are ordered by the character order in force when the index is opened or the
// tag is created (see collation.h). Nothing here locks the file; a table opened shared takes
// the index lock around each operation and calls Refresh() after taking it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/build_progress.h"
#include "xbase/expression.h"
#include "xbase/field.h"
#include "xbase/nsx_cursor.h"
#include "xbase/nsx_file.h"
#include "xbase/nsx_tree.h"

namespace xbase {

class SortMemory;

struct TagInfo {
  std::string name;       // upper case, as stored
  std::string key;        // key expression as written at creation
  std::string condition;  // FOR condition, empty when none
  bool descending = false;
  bool unique = false;
  KeyType key_type = KeyType::Character;
  uint16_t key_length = 0;
  uint8_t flags = 0;  // tag flags of the file (0 for ordinary tags)
};

struct TagSpec {
  std::string name;       // 1 to 11 characters; stored upper case
  std::string key;        // key expression
  std::string condition;  // FOR condition; empty or blank: every record
  bool descending = false;
  bool unique = false;
};

// The records a tag is built from.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Record numbers run from 1 to RecordCount().
  virtual uint32_t RecordCount() = 0;
  // Calls `visit` for every record in record-number order, deleted ones included; the view
  // is valid during the call only.
  virtual void ForEach(
      const std::function<void(uint32_t recno, const RecordView& record)>& visit) = 0;
};

// How CreateTag builds: the memory its sort may hold (beyond it, sorted runs go to temporary
// files) and whether keys come straight from the record bytes where the expressions allow it.
// 16 MiB keep a whole run's peak memory flat and well under 64 MiB beside the rest of the
// program (binary, page cache of the open tables, tree pages); 32 MiB left it at 62-71 MB.
// The index file is the same either way; the tests compare the paths.
//
// CreateTags shares the budget among the tags of one pass over the records. Each tag's sort
// then fills its smaller share sooner and writes more runs, all of them open until that tag
// is merged, and merging many runs costs more than another pass over the records: a pass
// takes as many tags as leave each sort about `runs_per_tag` runs at most (a table far larger
// than the budget is read in a few passes, fewer tags each). With 8, the ten artikel tags take
// one pass at 200,000 records and four at 1,000,000, faster there than fewer passes with more
// runs or more passes with fewer; the run files open at once stay at about 8 per tag.
struct TagBuildOptions {
  size_t sort_budget = size_t{16} << 20;
  bool compiled_keys = true;
  size_t runs_per_tag = 8;
};

// Told when the work on a tag of a CreateTags list begins, with its place in the list; the
// tags before it are in the file then.
using TagStart = std::function<void(size_t tag)>;

class NsxIndex {
 public:
  // Opens an existing index file; ErrorKind::Io when it cannot be opened, Corrupt when its
  // header or a tag header is damaged.
  static std::unique_ptr<NsxIndex> Open(const std::string& path, bool writable);
  // Creates (or empties) an index file without tags.
  static std::unique_ptr<NsxIndex> Create(const std::string& path);
  static std::unique_ptr<NsxIndex> Open(std::unique_ptr<IndexStorage> storage, bool writable);
  static std::unique_ptr<NsxIndex> Create(std::unique_ptr<IndexStorage> storage);
  ~NsxIndex();

  const std::string& path() const { return file_->name(); }
  size_t TagCount() const { return tags_.size(); }
  TagInfo Tag(size_t tag) const;
  std::vector<TagInfo> Tags() const;
  // The position of a tag, its name compared without regard to letter case.
  std::optional<size_t> FindTag(std::string_view name) const;

  // Creates a tag (or re-creates the tag of that name in its slot, freeing its old pages)
  // from all records of `records`, in bulk. A bad name, key or FOR condition, or a 51st tag,
  // fails with ErrorKind::Definition before the file is touched. Writes the changes
  // (Flush) when done. Cursors of a re-created tag become invalid. `progress`, when set, is
  // told regularly how far the build has come.
  void CreateTag(const TagSpec& spec, const RecordLayout& layout, RecordSource& records,
                 const BuildProgress& progress = {});
  // Creates the tags of `specs` in their order, with the index file byte for byte what
  // CreateTag for each of them, one after another, writes; but the records are read once for
  // all of them (or once per few tags, see TagBuildOptions::runs_per_tag), each tag's entries
  // going to its own sort. Then tag by tag: sort, pages, stored and flushed. Every check
  // CreateTag makes before it touches the file is made for every tag first (also: a name
  // twice in the list); a rejected list leaves the file as it was (ErrorKind::Definition).
  // `starting(i)` is called once per tag: for the first tag when its pass over the records is
  // done, for a tag that opens a later pass before that pass, for any other before its sort.
  // A failure before the first call has left the file untouched.
  void CreateTags(const std::vector<TagSpec>& specs, const RecordLayout& layout,
                  RecordSource& records, const BuildProgress& progress = {},
                  const TagStart& starting = {});
  void SetBuildOptions(const TagBuildOptions& options) { build_options_ = options; }
  // Removes a tag and frees its pages; Flush() follows. Cursors of the tag become invalid.
  void DeleteTag(std::string_view name);

  // Compiles every tag's key and FOR condition for records of `layout`. A tag whose
  // expressions do not compile can still be read; UpdateRecord() refuses to touch it.
  void Bind(const RecordLayout& layout);
  // Keeps every tag (except custom ones) right for one record write: `before` is the record
  // as it was (nullptr for a new record), `after` as it is written (nullptr when it goes
  // away). Old entries go when the old FOR condition held; new ones come when the new one
  // holds; a unique tag skips a key it already has; deleted records keep their entries
  // unless the FOR condition says otherwise. A missing old entry of an ordinary tag is a
  // damaged index (ErrorKind::Corrupt). Nothing is written until Flush().
  void UpdateRecord(uint32_t recno, const RecordView* before, const RecordView* after);
  // Why UpdateRecord() would refuse: the message for the first tag (not custom) whose
  // expressions did not compile after Bind(); empty when every tag can be kept right.
  std::string MaintenanceProblem() const;

  // A cursor over a tag, in the tag's order (descending tags from the highest key down). It
  // must not outlive the index. When its tag is re-created or deleted it keeps the old tree's
  // position and sees damaged pages at worst (ErrorKind::Corrupt); open a new one.
  std::unique_ptr<NsxCursor> OpenCursor(size_t tag);
  // Walks and checks the whole tree of a tag (ErrorKind::Corrupt on any fault).
  TreeStats CheckTag(size_t tag);

  // Writes changed pages and the header (version counter + 1); Sync() makes it durable.
  void Flush();
  void Sync();
  // Re-reads the file when another writer changed it; answers whether it did. Cursors keep
  // working when the tags stayed the same; otherwise open new ones. Unwritten changes of our
  // own make it refuse (ErrorKind::Usage) rather than drop them.
  bool Refresh();

 private:
  struct TagState {
    std::shared_ptr<NsxTree> tree;  // shared with the cursors
    std::optional<KeyExpression> key;
    std::optional<ForCondition> condition;
    std::string bind_error;  // why the expressions did not compile
  };

  struct PlannedTag;
  using Plan = std::vector<std::unique_ptr<PlannedTag>>;

  explicit NsxIndex(std::unique_ptr<NsxFile> file);
  Plan PlanTags(const std::vector<TagSpec>& specs, const RecordLayout& layout) const;
  size_t PassSize(const Plan& plan, size_t first, uint32_t record_count) const;
  void ReadKeys(Plan& plan, size_t first, size_t count, RecordSource& records,
                uint32_t record_count, const BuildProgress& progress);
  void WriteTag(PlannedTag& tag, uint32_t record_count, const BuildProgress& progress);
  SortMemory& Memory(size_t sort, size_t sorts);
  void LoadTrees();
  void BindTag(size_t tag);
  void RequireWritable() const;
  void FreeTree(NsxTree& tree);
  void AddKey(size_t tag, const uint8_t* key, uint32_t recno);
  void StoreTag(const std::string& name, std::optional<size_t> existing, uint32_t header_page,
                TagHeader header, uint32_t root, const std::shared_ptr<const Collation>& collation);

  std::unique_ptr<NsxFile> file_;
  std::vector<TagState> tags_;
  std::optional<RecordLayout> layout_;
  TagBuildOptions build_options_;
  // One per sort of a pass, reused by the passes that follow with as many sorts.
  std::vector<std::unique_ptr<SortMemory>> sort_memory_;
};

}  // namespace xbase
