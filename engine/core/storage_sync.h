#pragma once
// In a browser the per-user data folder lives in memory and is copied to the page's
// persistent storage (IndexedDB) only when asked; elsewhere files are on disk already.

#include <string>

namespace vr {

// Starts copying the per-user data folder to persistent storage after `path` was
// written (web build); a no-op on the desktop. Cheap to call after every save: copies
// in flight are merged, and the page keeps the written file's text at once besides, so
// a tab closed before the copy ends still has it next time.
void sync_persistent_storage(const std::string& path);

}  // namespace vr
