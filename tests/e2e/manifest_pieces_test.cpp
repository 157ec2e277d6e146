// A MANIFEST larger than the piece the launcher reads at a time (64 KiB):
// lines across a piece's edge, and a CR LF split by one, still resolve.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

constexpr size_t kReadPiece = 1 << 16;

// Appends lines that resolve nothing the program uses until the MANIFEST is
// exactly `end` bytes long.
void FillTo(std::string& manifest, size_t end) {
  ASSERT_GE(end, manifest.size() + 8);
  int line = 0;
  while (end - manifest.size() > 200) {
    const std::string text = "ws/fill/" + std::to_string(line++) + " Z:\\f";
    manifest += text + std::string(99 - text.size(), 'f') + "\n";
  }
  const std::string text = "ws/pad/" + std::to_string(line) + " ";
  manifest += text + std::string(end - manifest.size() - text.size() - 1, 'p');
  manifest += "\n";
}

TEST(ManifestPieces, LinesAcrossPieceEdgesResolve) {
  ProgramFixture program = JavaProgram(L"manifest_pieces");
  const std::string dir = Utf8(program.dir);
  const std::string vm_line =
      "local_jdk/bin/java.exe " + dir + "\\jdk\\bin\\java.exe\n";
  const std::string a_line = "ws/lib/a.jar " + dir + "\\lib\\a.jar\r\n";
  std::string manifest;
  // The VM's line: its first half ends one piece, its second half starts
  // the next.
  FillTo(manifest, kReadPiece - vm_line.size() / 2);
  manifest += vm_line;
  // a.jar's line: its CR is the last byte of the second piece, its LF the
  // first of the third.
  FillTo(manifest, 2 * kReadPiece - (a_line.size() - 1));
  manifest += a_line;
  ASSERT_EQ(manifest.substr(2 * kReadPiece - 1, 2), "\r\n");
  manifest += "ws/tools/jar.exe " + dir + "\\tools\\jar.exe\r\n";
  manifest += "ws/lib/b.jar " + dir + "\\lib\\b.jar";  // no line feed
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest", manifest);

  RunResult result = program.Run({L"x"});
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  const Record record = program.RecordOf(L"java");
  ASSERT_TRUE(record.present) << "the VM's line was not read whole";
  EXPECT_EQ(record.args,
            (std::vector<std::wstring>{
                program.dir + L"\\jdk\\bin\\java.exe", L"-classpath",
                program.dir + L"\\lib\\a.jar;" + program.dir + L"\\lib\\b.jar",
                L"com.example.Main", L"x"}));
}

}  // namespace
