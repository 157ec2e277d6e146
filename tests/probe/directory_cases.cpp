// The directory walk, the directory test, directory creation and junction
// creation in a process of their own: for fatal paths, and for host-side
// scripts that prepare trees (with host symbolic links) that a Windows
// process cannot make. Results go to standard output as UTF-8 lines.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "native/windows/file.h"
#include "tests/probe/probe.h"
#include "util/file_windows.h"
#include "util/number_text.h"
#include "util/text_conversion.h"

namespace {

void WriteOut(const std::wstring& text) {
  const std::string bytes = dovex_util::WideToUtf8(text);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(),
            static_cast<DWORD>(bytes.size()), &written, nullptr);
}

class PrintingVisitor : public dovex_util::DirectoryEntryConsumerW {
 public:
  void VisitEntry(const dovex_util::WideString& path,
                  bool is_directory) override {
    WriteOut(path + (is_directory ? L" dir\n" : L" other\n"));
  }
};

}  // namespace

// for_each PATH [LAST_ERROR]: one line "PATH dir|other" per visit. The
// last-error code is set first, for the text of the fatal message.
PROBE_CASE(for_each) {
  if (argc > 1) SetLastError(static_cast<DWORD>(std::wcstoul(argv[1], 0, 10)));
  PrintingVisitor visitor;
  dovex_util::ForEachDirectoryEntryW(argv[0], &visitor);
  return 0;
}

// list_files ROOT: one line per listed path.
PROBE_CASE(list_files) {
  dovex_util::WideStringList files;
  dovex_util::ListFilesRecursivelyW(argv[0], &files);
  for (const dovex_util::WideString& file : files) WriteOut(file + L"\n");
  return 0;
}

// directory_exists PATH: 10 for true, 11 for false.
PROBE_CASE(directory_exists) {
  return dovex_util::DirectoryExistsW(argv[0]) ? 10 : 11;
}

// make_directories PATH: 10 for true, 11 for false.
PROBE_CASE(make_directories) {
  return dovex_util::MakeDirectoriesW(argv[0], 0755) ? 10 : 11;
}

// attributes PATH: "GetFileAttributesW AttributesByFind" in hex.
PROBE_CASE(attributes) {
  WriteOut(dovex_util::FormatHex32(GetFileAttributesW(argv[0])) + L" " +
           dovex_util::FormatHex32(mivra::native::AttributesByFind(argv[0])) +
           L"\n");
  return 0;
}

// create_junction PATH TARGET: prints the error text; the status is the
// junction status.
PROBE_CASE(create_junction) {
  dovex_util::WideString error = L"untouched";
  const int status = mivra::native::CreateJunction(argv[0], argv[1], &error);
  WriteOut(error);
  return status;
}
