/*
 * Derives a classpath entry's runfiles path and real path from its index alone, so creating,
 * naming and removing an entry agree without a stored list. Folders are made from the outside in
 * and removed from the inside out, because Windows creates one level per call and removes only
 * empty folders. Removal needs the same dir and count as creation.
 */
#include "bench/classpath_entries.h"

#include <windows.h>

#include <cstdio>

#include "bench/process_figures.h"

namespace bench {

namespace {

// Widens char by char without decoding, which is right for ASCII only.
std::wstring Widen(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

std::wstring ArtifactFolder(const std::wstring& dir, std::uint32_t index) {
  wchar_t name[64];
  std::swprintf(name, sizeof name / sizeof name[0], L"com_google_lib_%06u",
                static_cast<unsigned>(index));
  return dir + L"\\external\\maven\\" + name;
}

// A folder that already exists is accepted, but its parent must exist.
void MakeFolder(const std::wstring& path) {
  if (!CreateDirectoryW(path.c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    DieWithLastError("CreateDirectoryW (classpath entry)");
  }
}

void RemoveFolder(const std::wstring& path) {
  if (!RemoveDirectoryW(path.c_str())) {
    DieWithLastError("RemoveDirectoryW (classpath entry)");
  }
}

}  // namespace

std::string EntryRunfilesPath(std::uint32_t index) {
  char text[96];
  std::snprintf(text, sizeof text,
                "external/maven/com_google_lib_%06u/jar/lib-%06u.jar",
                static_cast<unsigned>(index), static_cast<unsigned>(index));
  return text;
}

std::wstring EntryRealPath(const std::wstring& dir, std::uint32_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "lib-%06u.jar",
                static_cast<unsigned>(index));
  return ArtifactFolder(dir, index) + L"\\jar\\" + Widen(name);
}

std::wstring RealClasspath(const std::wstring& dir, std::uint32_t count) {
  std::wstring classpath;
  // Room for the whole text up front: a six-digit entry adds 57 characters to dir, its ';'
  // included, so 64 is enough.
  classpath.reserve(static_cast<std::size_t>(count) * (dir.size() + 64));
  for (std::uint32_t i = 0; i < count; ++i) {
    classpath += EntryRealPath(dir, i);
    classpath += L';';
  }
  return classpath;
}

void MakeEntryFiles(const std::wstring& dir, std::uint32_t count) {
  MakeFolder(dir + L"\\external");
  MakeFolder(dir + L"\\external\\maven");
  for (std::uint32_t i = 0; i < count; ++i) {
    MakeFolder(ArtifactFolder(dir, i));
    MakeFolder(ArtifactFolder(dir, i) + L"\\jar");
    // CREATE_ALWAYS empties a file that is already there. The share mode 0 makes the close below
    // necessary before anything else opens or deletes the file.
    const HANDLE file =
        CreateFileW(EntryRealPath(dir, i).c_str(), GENERIC_WRITE, 0, nullptr,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      DieWithLastError("CreateFileW (classpath entry)");
    }
    if (!CloseHandle(file)) DieWithLastError("CloseHandle (classpath entry)");
  }
}

// With a smaller count than was created, the removal of "maven" fails because it is not empty;
// with a larger one, the first missing file ends the run.
void RemoveEntryFiles(const std::wstring& dir, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!DeleteFileW(EntryRealPath(dir, i).c_str())) {
      DieWithLastError("DeleteFileW (classpath entry)");
    }
    RemoveFolder(ArtifactFolder(dir, i) + L"\\jar");
    RemoveFolder(ArtifactFolder(dir, i));
  }
  RemoveFolder(dir + L"\\external\\maven");
  RemoveFolder(dir + L"\\external");
}

}  // namespace bench
