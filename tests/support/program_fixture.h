// A launcher copy for one kind of program in a fresh folder, with stand-in
// interpreters beside it that record what they received.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace testing_support {

struct ProgramFixture {
  std::wstring dir;   // the fresh folder
  std::wstring copy;  // dir\tool.exe
  Entries entries;
  std::wstring base = L"launcher.exe";  // in bin: the copy's launcher

  // Writes the copy with the current entries.
  void Write() const;
  // Runs the copy with the arguments; runfiles variables are cleared first
  // and STAND_IN_RECORD_DIR points at dir.
  RunResult Run(const std::vector<std::wstring>& args,
                std::vector<EnvChange> env = {}) const;
  RunResult RunWith(RunOptions options) const;
  // The options Run would use: runfiles variables cleared, records in dir.
  RunOptions Options(RunOptions options) const;
  Record RecordOf(const std::wstring& name) const {
    return ReadRecord(dir, name);
  }
};

// binary_type=Python with a stand-in python.exe beside the copy.
ProgramFixture PythonProgram(const std::wstring& name);
// binary_type=Bash with a stand-in bash.exe in dir\shell\bin.
ProgramFixture BashProgram(const std::wstring& name);

// Sets an entry, replacing an existing one; an absent value removes it.
void SetEntry(Entries& entries, const std::string& key,
              const std::optional<std::string>& value);

}  // namespace testing_support

namespace testing_support {

// binary_type=Java: stand-ins java.exe (dir\jdk\bin) and jar.exe (dir\tools)
// reached through a MANIFEST beside the copy, and a classpath of two jars
// (lib\a.jar, lib\b.jar) that exist.
ProgramFixture JavaProgram(const std::wstring& name);
// The MANIFEST lines JavaProgram writes, for tests that add more.
std::string JavaManifest(const ProgramFixture& program);

}  // namespace testing_support
