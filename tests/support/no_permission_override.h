// Tests of a folder or file without write permission. The superuser writes anywhere, whatever
// the permission bits say; while an object of this class lives, the calling thread gives up
// that power (the capabilities that override file permissions), so that a chmod works as it
// does for a shop's ordinary user. For other users it does nothing.
#pragma once

namespace testing_support {

class NoPermissionOverride {
 public:
  NoPermissionOverride();
  ~NoPermissionOverride();
  NoPermissionOverride(const NoPermissionOverride&) = delete;
  NoPermissionOverride& operator=(const NoPermissionOverride&) = delete;

  // False when the permissions would still be overridden (the capabilities could not be
  // dropped); a test then skips instead of asserting something that cannot happen.
  bool effective() const { return effective_; }

 private:
  bool dropped_ = false;
  bool effective_ = true;
  unsigned saved_effective_ = 0;
};

}  // namespace testing_support
