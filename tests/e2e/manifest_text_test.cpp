// MANIFEST text as build tools write it: each line read as UTF-8 when it is
// well-formed UTF-8, else byte for byte as Latin-1. A Java launcher copy
// resolves its VM and its classpath through such a MANIFEST, and the VM (a
// stand-in that records what it received) must get the names intact.
#include <gtest/gtest.h>

#include "tests/support/non_ascii_names.h"
#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

using Args = std::vector<std::wstring>;

// Runs the copy and gives the VM's arguments, argv[0] included.
Args VmArgs(const ProgramFixture& program) {
  RunResult result = program.Run({});
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  Record record = program.RecordOf(L"java");
  EXPECT_TRUE(record.present);
  return record.args;
}

// The VM and every classpath entry live under a folder with the name; the
// MANIFEST (UTF-8) maps ASCII runfiles paths to them.
TEST(ManifestText, VmAndClasspathThroughAUtf8Manifest) {
  for (const FolderName& folder : kFolderNames) {
    SCOPED_TRACE(folder.kind);
    ProgramFixture program = JavaProgram(L"manifest_utf8_java");
    const std::wstring java = InstallStandIn(
        MakeFolder(MakeFolder(program.dir, L"jdk-" + folder.name), L"bin"),
        L"java.exe");
    const std::wstring lib = MakeFolder(program.dir, folder.name);
    const std::wstring jar = lib + L"\\a " + folder.name + L".jar";
    WriteFileBytes(jar, "a");
    WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest",
                   "local_jdk/bin/java.exe " + Utf8(java) + "\nws/lib/a.jar " +
                       Utf8(jar) + "\r\nws/lib/classes " + Utf8(lib) + "\n");
    SetEntry(program.entries, "classpath",
             std::string("lib/a.jar;lib/classes"));
    program.Write();
    EXPECT_EQ(VmArgs(program), (Args{java, L"-classpath", jar + L";" + lib,
                                     L"com.example.Main"}));
    // --print_javabin shows the VM's path decoded.
    RunResult printed = program.Run({L"--print_javabin"});
    EXPECT_EQ(printed.exit_code, 0u) << printed.err;
    EXPECT_EQ(printed.out, Utf8(java) + "\r\n");
  }
}

// Runfiles paths with non-ASCII letters, as the block's classpath names them
// (in UTF-8), found on the MANIFEST's UTF-8 lines; a Latin-1 block value
// finds the same path written in UTF-8, since the decoded texts are
// compared.
TEST(ManifestText, NonAsciiRunfilesPathsFromTheBlock) {
  for (const FolderName& folder : kFolderNames) {
    SCOPED_TRACE(folder.kind);
    ProgramFixture program = JavaProgram(L"manifest_utf8_keys");
    const std::wstring key = L"lib/" + folder.name + L".jar";
    const std::wstring jar = program.dir + L"\\lib\\" + folder.name + L".jar";
    WriteFileBytes(jar, "j");
    WriteFileBytes(
        program.dir + L"\\tool.exe.runfiles_manifest",
        JavaManifest(program) + "ws/" + Utf8(key) + " " + Utf8(jar) + "\n");
    SetEntry(program.entries, "classpath", Utf8(key) + ";lib/a.jar");
    program.Write();
    EXPECT_EQ(VmArgs(program),
              (Args{program.dir + L"\\jdk\\bin\\java.exe", L"-classpath",
                    jar + L";" + program.dir + L"\\lib\\a.jar",
                    L"com.example.Main"}));
  }

  ProgramFixture program = JavaProgram(L"manifest_latin1_key");
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest",
                 JavaManifest(program) + "ws/lib/caf\xC3\xA9.jar C:\\utf8\n" +
                     "ws/lib/caf\xE9.jar C:\\latin1\n");
  SetEntry(program.entries, "classpath", std::string("lib/caf\xE9.jar"));
  program.Write();
  EXPECT_EQ(VmArgs(program),
            (Args{program.dir + L"\\jdk\\bin\\java.exe", L"-classpath",
                  L"C:\\utf8", L"com.example.Main"}));
}

// A MANIFEST that a Latin-1 writer made reads as before: a lone 0xE9 is not
// UTF-8. Each line is decided on its own, so a UTF-8 line beside it reads
// as UTF-8, and a line whose runfiles path is UTF-8 but whose real path is
// Latin-1 reads as Latin-1 as a whole.
TEST(ManifestText, Latin1LinesReadAsBefore) {
  ProgramFixture program = JavaProgram(L"manifest_latin1");
  const std::wstring latin1 = MakeFolder(program.dir, L"caf\u00E9");
  const std::wstring greek =
      MakeFolder(program.dir, L"\u0395\u03BB\u03AD\u03BD\u03B7");
  const std::string dir = Utf8(program.dir);
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest",
                 JavaManifest(program) + "ws/lib/one " + dir +
                     "\\caf\xE9\\x.jar\n"
                     "ws/lib/two " +
                     Utf8(greek) +
                     "\\y.jar\n"
                     "ws/lib/\xCE\x95 " +
                     dir +
                     "\\caf\xE9\\z.jar\n"
                     "ws/lib/\xC3\x8E\xC2\x95 C:\\wrong\n");
  // The third line's runfiles path reads as the Latin-1 letters of its
  // bytes (U+00CE U+0095): the fourth line, in UTF-8, names the same text
  // and comes later.
  SetEntry(program.entries, "classpath",
           std::string("lib/one;lib/two;lib/\xC3\x8E\xC2\x95"));
  program.Write();
  EXPECT_EQ(
      VmArgs(program),
      (Args{program.dir + L"\\jdk\\bin\\java.exe", L"-classpath",
            latin1 + L"\\x.jar;" + greek + L"\\y.jar;" + latin1 + L"\\z.jar",
            L"com.example.Main"}));
}

// Reports that quote a MANIFEST line or a runfiles path show the decoded
// text, as UTF-8 on standard error.
TEST(ManifestText, ReportsShowTheDecodedText) {
  const struct {
    const char* kind;
    std::string line;
    std::string shown;
  } bad_lines[] = {
      {"greek", "a b\n\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7\nc d\n",
       "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7 (line 2)"},
      {"emoji", "\xF0\x9F\x98\x80\r\n", "\xF0\x9F\x98\x80 (line 1)"},
      {"latin1", "Zo\xEB\n", "Zo\xC3\xAB (line 1)"},
      // Read as Latin-1: U+00ED, U+00A0 and the control character U+0080,
      // shown escaped.
      {"not UTF-8: surrogate", "\xED\xA0\x80\n",
       "\xC3\xAD\xC2\xA0\\x80 (line 1)"},
  };
  for (const auto& c : bad_lines) {
    SCOPED_TRACE(c.kind);
    ProgramFixture program = PythonProgram(L"manifest_utf8_bad");
    WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest", c.line);
    RunResult result = program.Run({});
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(result.err, "LAUNCHER ERROR: Wrong MANIFEST format at line: " +
                              c.shown + "\r\n");
    EXPECT_FALSE(program.RecordOf(L"python").present);
  }

  ProgramFixture program = JavaProgram(L"manifest_utf8_missing");
  SetEntry(program.entries, "classpath", Utf8(L"lib/\u5F20\u4F1F.jar"));
  program.Write();
  RunResult result = program.Run({});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err, "LAUNCHER ERROR: Rlocation failed on " +
                            Utf8(L"ws/lib/\u5F20\u4F1F.jar") +
                            ", path doesn't exist in MANIFEST file\r\n");
}

}  // namespace
