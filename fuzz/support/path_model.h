// A plain model of resolving a relative path against a folder, for checking
// the launcher's own relative paths: components are separated by '\' or
// '/', empty ones and "." are dropped, ".." removes the component before it
// but never the first (the drive). Nothing else has a meaning; in
// particular a component like "d:" in the middle is an ordinary name.
#pragma once

#include <string>

namespace fuzz_model {

// The folder with the relative path applied, components joined with '\';
// a drive alone keeps its '\' ("c:\").
std::wstring ResolveRelative(const std::wstring& folder,
                             const std::wstring& relative);

}  // namespace fuzz_model
