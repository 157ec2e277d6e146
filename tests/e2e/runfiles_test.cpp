// Where a launcher copy finds its runfiles, and what it tells the child.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

// The path is taken by value, so the caller's string keeps its backslashes. Expected manifest
// paths go through here; expected directories do not, as the launcher exports those with their
// separators unchanged.
std::wstring Forward(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'\\') c = L'/';
  }
  return path;
}

using Env = std::map<std::wstring, std::optional<std::wstring>>;

// An unset optional means that the child did not have the variable, which the tests tell apart
// from an empty value.
struct Seen {
  std::optional<std::wstring> manifest_only, manifest_file, runfiles_dir;
};

Seen RunfilesSeen(const ProgramFixture& program, std::vector<EnvChange> env,
                  bool symlinks = false) {
  // The entry is changed in a copy, so the caller can go on to another mode with its own fixture.
  // Both name the same folder, though, and Write replaces the launcher there.
  ProgramFixture copy = program;
  SetEntry(copy.entries, "symlink_runfiles_enabled",
           std::string(symlinks ? "1" : "0"));
  copy.Write();
  RunResult result = copy.Run({}, std::move(env));
  // These are EXPECTs because an ASSERT returns without a value, which a function returning Seen
  // cannot do.
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  Record record = copy.RecordOf(L"python");
  EXPECT_TRUE(record.present);
  return {record.env[L"RUNFILES_MANIFEST_ONLY"],
          record.env[L"RUNFILES_MANIFEST_FILE"], record.env[L"RUNFILES_DIR"]};
}

void MakeDir(const std::wstring& dir) {
  // A failure here leaves MakeDir only; the calling test carries on.
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr)) << Utf8(dir);
}

TEST(Runfiles, ManifestInsideTheRunfilesDirBesideTheExe) {
  ProgramFixture program = PythonProgram(L"rf_beside_dir");
  MakeDir(program.dir + L"\\tool.exe.runfiles");
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles\\MANIFEST", "a/b C:\\b\n");
  Seen seen = RunfilesSeen(program, {});
  EXPECT_EQ(seen.manifest_only, L"1");
  EXPECT_EQ(seen.manifest_file,
            Forward(program.dir) + L"/tool.exe.runfiles/MANIFEST");
  EXPECT_EQ(seen.runfiles_dir, std::nullopt);

  // Symlinked runfiles: the directory is exported instead, as discovered.
  seen = RunfilesSeen(program, {}, /*symlinks=*/true);
  EXPECT_EQ(seen.manifest_only, std::nullopt);
  EXPECT_EQ(seen.manifest_file, std::nullopt);
  EXPECT_EQ(seen.runfiles_dir, program.dir + L"\\tool.exe.runfiles");
}

TEST(Runfiles, ManifestFileBesideTheExe) {
  ProgramFixture program = PythonProgram(L"rf_beside_file");
  // A manifest of no bytes has no lines and is accepted, whereas an empty line within one is an
  // error.
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest", "");
  Seen seen = RunfilesSeen(program, {});
  EXPECT_EQ(seen.manifest_only, L"1");
  EXPECT_EQ(seen.manifest_file,
            Forward(program.dir) + L"/tool.exe.runfiles_manifest");
}

TEST(Runfiles, ManifestFileVariableWinsAndGetsForwardSlashes) {
  ProgramFixture program = PythonProgram(L"rf_env_manifest");
  WriteFileBytes(program.dir + L"\\custom manifest", "x y\r\n");
  // This one would be found if the variable were ignored, so the result shows which of the two
  // wins.
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest", "");
  Seen seen = RunfilesSeen(program, {{L"RUNFILES_MANIFEST_FILE",
                                      program.dir + L"\\custom manifest"}});
  EXPECT_EQ(seen.manifest_file, Forward(program.dir) + L"/custom manifest");
  // The directory still comes from the executable's name.
  seen = RunfilesSeen(
      program,
      {{L"RUNFILES_MANIFEST_FILE", program.dir + L"\\custom manifest"}}, true);
  // No such directory was made in this test: the path is formed from the executable's name and
  // exported all the same.
  EXPECT_EQ(seen.runfiles_dir, program.dir + L"\\tool.exe.runfiles");
}

TEST(Runfiles, UnusableManifestVariableIsPassedOverSilently) {
  ProgramFixture program = PythonProgram(L"rf_env_manifest_dir");
  MakeDir(program.dir + L"\\rf");
  WriteFileBytes(program.dir + L"\\rf\\MANIFEST", "");
  // A folder, a missing file and an empty value are each skipped without a message, and the search
  // moves on to RUNFILES_DIR.
  for (const std::wstring& value :
       {program.dir, program.dir + L"\\missing", std::wstring()}) {
    Seen seen =
        RunfilesSeen(program, {{L"RUNFILES_MANIFEST_FILE", value},
                               {L"RUNFILES_DIR", program.dir + L"\\rf"}});
    EXPECT_EQ(seen.manifest_file, Forward(program.dir) + L"/rf/MANIFEST")
        << Utf8(value);
  }
}

TEST(Runfiles, RunfilesDirVariable) {
  ProgramFixture program = PythonProgram(L"rf_env_dir");
  MakeDir(program.dir + L"\\rf");
  WriteFileBytes(program.dir + L"\\rf\\MANIFEST", "");
  Seen seen = RunfilesSeen(program, {{L"RUNFILES_DIR", program.dir + L"\\rf"}});
  EXPECT_EQ(seen.manifest_file, Forward(program.dir) + L"/rf/MANIFEST");
  seen =
      RunfilesSeen(program, {{L"RUNFILES_DIR", program.dir + L"\\rf"}}, true);
  EXPECT_EQ(seen.runfiles_dir, program.dir + L"\\rf");  // separators kept

  // A runfiles directory without a MANIFEST is still the directory, and the
  // search for a MANIFEST goes on beside the executable.
  DeleteFileW((program.dir + L"\\rf\\MANIFEST").c_str());
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest", "");
  seen = RunfilesSeen(program, {{L"RUNFILES_DIR", program.dir + L"\\rf"}});
  EXPECT_EQ(seen.manifest_file,
            Forward(program.dir) + L"/tool.exe.runfiles_manifest");
}

TEST(Runfiles, NothingFoundExportsTheDirectoryBesideTheExe) {
  ProgramFixture program = PythonProgram(L"rf_none");
  Seen seen = RunfilesSeen(program, {});
  EXPECT_EQ(seen.manifest_only, std::nullopt);
  EXPECT_EQ(seen.manifest_file, std::nullopt);
  EXPECT_EQ(seen.runfiles_dir, program.dir + L"\\tool.exe.runfiles");
}

TEST(Runfiles, InheritedVariablesTheCaseDoesNotSetReachTheChild) {
  ProgramFixture program = PythonProgram(L"rf_inherited");
  // With no manifest found the launcher sets RUNFILES_DIR alone, so a RUNFILES_MANIFEST_ONLY from
  // the caller passes through untouched.
  Seen seen = RunfilesSeen(program, {{L"RUNFILES_MANIFEST_ONLY", L"kept"}});
  EXPECT_EQ(seen.manifest_only, L"kept");
}

// The bytes are a std::string because one case has a NUL inside. The line shown is what the error
// must quote, in UTF-8.
struct ManifestError {
  const char* name;
  std::string bytes;
  std::string shown;
};

class BadManifest : public ::testing::TestWithParam<ManifestError> {};

TEST_P(BadManifest, EndsWithTheLineShown) {
  ProgramFixture program = PythonProgram(L"rf_bad_manifest");
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest",
                 GetParam().bytes);
  RunResult result = program.Run({});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err, "LAUNCHER ERROR: Wrong MANIFEST format at line: " +
                            GetParam().shown + "\r\n");
  // The manifest is checked before the interpreter starts, so a bad line leaves no record.
  EXPECT_FALSE(program.RecordOf(L"python").present);
}

using namespace std::string_literals;

// The report shows the line's text, then its number, and says when the
// line is empty (its text shows nothing). Lines are counted across the
// reader's pieces (64 KiB): the long case's bad line lies beyond the first.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadManifest,
    ::testing::Values(
        ManifestError{"no_blank", "a/b x\nnoblank\nc d\n", "noblank (line 2)"},
        ManifestError{"empty_first", "\na/b x\n", " (line 1 is empty)"},
        ManifestError{"empty_middle", "a/b x\n\nc d\n", " (line 2 is empty)"},
        ManifestError{"empty_last", "a/b x\n\n", " (line 2 is empty)"},
        ManifestError{"empty_crlf", "a/b x\r\n\r\n", " (line 2 is empty)"},
        ManifestError{"latin1", "caf\xE9\n", "caf\xC3\xA9 (line 1)"},
        ManifestError{"nul_inside", "ab\0 c\n"s, "ab (line 1)"},
        ManifestError{"past_the_first_piece",
                      [] {
                        std::string lines;
                        for (int i = 0; i < 2000; ++i) {
                          lines += "pkg/file_" + std::to_string(i) + " " +
                                   std::string(60, 'v') + "\n";
                        }
                        return lines + "\nlast x\n";
                      }(),
                      " (line 2001 is empty)"}),
    [](const ::testing::TestParamInfo<ManifestError>& info) {
      return std::string(info.param.name);
    });

TEST(Runfiles, UnreadableManifestIsFatal) {
  ProgramFixture program = PythonProgram(L"rf_locked");
  const std::wstring manifest = program.dir + L"\\tool.exe.runfiles_manifest";
  // The content is well formed, so opening the file is the one step that can fail.
  WriteFileBytes(manifest, "a b\n");
  // Held open without sharing: it exists, but cannot be opened.
  HANDLE lock = CreateFileW(manifest.c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  RunResult result = program.Run({});
  // The handle is closed before the checks, so the file is released whatever they find.
  CloseHandle(lock);
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err, "LAUNCHER ERROR: Couldn't open MANIFEST file: " +
                            Utf8(Forward(manifest)) + "\r\n");
}

TEST(Runfiles, UnconvertibleManifestVariableIsFatal) {
  ProgramFixture program = PythonProgram(L"rf_unix_manifest");
  // A value naming a missing file is passed over, but one that cannot be made a Windows path ends
  // the run.
  RunResult result = program.Run({}, {{L"RUNFILES_MANIFEST_FILE", L"/tmp/m"}});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Couldn't convert /tmp/m to absolute Windows "
            "path: Unix-style paths are unsupported\r\n");
}

}  // namespace
