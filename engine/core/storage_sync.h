#pragma once
// In a browser the per-user data folder lives in memory and is copied to the page's
// persistent storage (IndexedDB) only when asked; elsewhere files are on disk already.

namespace vr {

// Starts copying the per-user data folder to persistent storage (web build); a no-op on
// the desktop. Cheap to call after every save: copies in flight are merged.
void sync_persistent_storage();

}  // namespace vr
