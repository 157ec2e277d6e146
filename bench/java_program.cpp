/*
 * Sets up a Java program for the launcher from two files: a launcher copy with its block of
 * settings, and the runfiles MANIFEST beside it. The block names runfiles paths and the MANIFEST
 * maps them to real ones, so both are built from the same entry indexes. The entries' jar files
 * are not made here; callers that need them use MakeEntryFiles.
 */
#include "bench/java_program.h"

#include <windows.h>

#include "bench/classpath_entries.h"
#include "bench/process_figures.h"
#include "tests/support/test_support.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

// Checks before narrowing, so a character such as U+00E9 ends the run instead of turning into a
// wrong byte.
std::string Ascii(const std::wstring& wide) {
  std::string narrow;
  for (wchar_t c : wide) {
    if (c > 0x7F) Die("the benchmark's paths must be ASCII for the block");
    narrow += static_cast<char>(c);
  }
  return narrow;
}

void WriteOrDie(const std::wstring& path, const std::string& bytes) {
  dovex_util::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0,
                                            nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) DieWithLastError("CreateFileW (Java program file)");
  DWORD written = 0;
  // A short write also counts as a failure, so a cut-off MANIFEST is not measured. The handle
  // closes on return, before a launcher has to open the file.
  if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                 &written, nullptr) ||
      written != bytes.size()) {
    DieWithLastError("WriteFile (Java program file)");
  }
}

}  // namespace

void WriteJavaProgram(const std::wstring& dir, const std::wstring& name,
                      std::uint32_t entries, const std::wstring& child,
                      bool with_jar_tool) {
  const std::string child_path = Ascii(child);
  // Both the VM and the jar tool lead to the same child. The jar line is written for both copies;
  // the block decides whether it is used.
  std::string manifest = "local_jdk/bin/java.exe " + child_path + "\n" +
                         "ws/tools/jar.exe " + child_path + "\n";
  std::string classpath;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::string runfiles_path = EntryRunfilesPath(i);
    // The MANIFEST key carries the workspace name "ws" in front, while the block's classpath holds
    // the path without it.
    manifest +=
        "ws/" + runfiles_path + " " + Ascii(EntryRealPath(dir, i)) + "\n";
    // The ';' goes between entries only, so two entries give "a;b" and one gives no ';'.
    if (i != 0) classpath += ';';
    classpath += runfiles_path;
  }
  const std::wstring copy = dir + L"\\" + name + L".exe";
  WriteOrDie(copy + L".runfiles_manifest", manifest);
  testing_support::Entries block = {{"binary_type", "Java"},
                                    {"workspace_name", "ws"},
                                    {"symlink_runfiles_enabled", "0"},
                                    {"java_bin_path", "local_jdk/bin/java.exe"},
                                    {"java_start_class", "com.example.Main"},
                                    {"classpath", classpath},
                                    {"jvm_flags", ""}};
  // The one difference between the two kinds of copy: without this key the launcher writes the jar
  // itself.
  if (with_jar_tool) block.emplace_back("jar_bin_path", "tools/jar.exe");
  testing_support::WriteLauncherCopy(copy, testing_support::EncodeBlock(block));
}

// Deletes just the two files that WriteJavaProgram made. The launcher must have ended, because
// Windows does not delete a running program's file.
void RemoveJavaProgram(const std::wstring& dir, const std::wstring& name) {
  const std::wstring copy = dir + L"\\" + name + L".exe";
  for (const std::wstring& path : {copy, copy + L".runfiles_manifest"}) {
    if (!DeleteFileW(path.c_str())) {
      DieWithLastError("DeleteFileW (Java program file)");
    }
  }
}

}  // namespace bench
