#pragma once
// Data that arrives while the game runs. The desktop reads every data file from disk;
// the browser build starts with the files its first screen needs and fetches the rest
// (other avatars, the shop's pictures) in packages while the game plays. Code that
// reads one of those files asks first, and asks again on a later frame while it is on
// its way; nothing waits.

#include <string>

namespace vr {

// True when the data file at `path` (as data_path gives it) can be read now, or never
// will be (a file no package holds reads as missing, as on the desktop). False while
// the package that holds it is still to come.
bool data_ready(const std::string& path);
// The same, and a file still to come has its package fetched before the others.
bool want_data(const std::string& path);

}  // namespace vr
