/*
 * Resolves a path by applying the folder and then the relative path to one shared list of
 * components, which is joined at the end.
 */
#include "fuzz/support/path_model.h"

#include <vector>

namespace fuzz_model {

namespace {

void Apply(const std::wstring& path, std::vector<std::wstring>* components) {
  std::wstring component;
  // The extra step at path.size() acts as a separator, so the last component is handled too.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != L'\\' && path[i] != L'/') {
      component += path[i];
      continue;
    }
    if (component == L"..") {
      // The first component stays: "c:\a" with "..\..\b" gives "c:\b".
      if (components->size() > 1) components->pop_back();
    } else if (!component.empty() && component != L".") {
      components->push_back(component);
    }
    component.clear();
  }
}

}  // namespace

std::wstring ResolveRelative(const std::wstring& folder,
                             const std::wstring& relative) {
  std::vector<std::wstring> components;
  Apply(folder, &components);
  Apply(relative, &components);
  std::wstring path;
  for (const std::wstring& component : components) {
    if (!path.empty()) path += L'\\';
    path += component;
  }
  if (components.size() == 1) path += L'\\';
  return path;
}

}  // namespace fuzz_model
