/*
 * Times, in this process, the steps that turn a classpath into a classpath jar, and shows how each
 * grows with the number of entries. RunClasspathJarWorkBench picks the sizes and has MeasureWork
 * repeat the steps for each. MeasureWork checks the results, deletes the files it wrote and
 * returns medians, which PrintTable sets out with the growth from size to size. The smaller sizes
 * are then measured again with the entries present on disk. The scratch folder has to exist
 * beforehand and gets no lasting files from here.
 */
#include "bench/classpath_jar_work.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/classpath_entries.h"
#include "bench/process_figures.h"
#include "launcher/file_env.h"
#include "launcher/file_write.h"
#include "launcher/java/class_path_text.h"
#include "launcher/java/classpath_manifest.h"
#include "launcher/java/path_names.h"
#include "launcher/java/zip_archive.h"

namespace bench {

namespace {

// Medians of one MeasureWork call. The two totals both contain the text and bytes steps, so they
// are alternatives to compare, not parts to add up.
struct WorkFigures {
  std::uint32_t entries = 0;
  int runs = 0;
  // Taken from the last run; the input is the same in each run of a call.
  std::uint64_t manifest_bytes = 0;
  // Medians in milliseconds.
  double text_ms = 0, bytes_ms = 0, write_ms = 0, total_ms = 0;
  // The launcher's own jar: the zip archive in memory, then the file
  // (written under a temporary name and renamed); jar_total_ms replaces
  // the manifest file's write by these two.
  double zip_ms = 0, jar_write_ms = 0, jar_total_ms = 0;
  // Time for the whole loop over all entries, not for one; PrintTable derives the figure per
  // entry.
  double directory_test_ms = 0;
  // Today's test, IsExistingDirectory, which normalises each path again.
  double old_test_ms = 0;
};

// Gives paths the form that IsExistingNormalizedDirectory expects, and ends the benchmark if a
// path has no such form.
std::wstring Normalized(const std::wstring& path) {
  dovex_util::WideString normalized;
  if (!mivra::launcher::NormalizeAndLowercase(path, &normalized)) {
    Die("a path of the benchmark cannot be normalised");
  }
  return normalized;
}

// What the classpath jar computes for the classpath of dir's entries,
// timed step by step; the manifest file is written to manifest_path.
WorkFigures MeasureWork(const std::wstring& dir, std::uint32_t entries,
                        int runs, const std::wstring& manifest_path,
                        const std::wstring& jar_path) {
  // Built before the clock starts, so that assembling the input does not count as the jar's work.
  const std::wstring classpath = RealClasspath(dir, entries);
  // The folder that the Class-Path entries are made relative to; the check of the text's end below
  // relies on it being the entries' own folder.
  const std::wstring manifest_dir = Normalized(dir);
  // Never made: every entry is on the folder's drive.
  const std::wstring junction_folder = manifest_dir + L"\\tool.exe.j\\bench";
  // The entries as the directory test sees them.
  std::vector<std::wstring> normalized;
  normalized.reserve(entries);
  for (std::uint32_t i = 0; i < entries; ++i) {
    normalized.push_back(Normalized(EntryRealPath(dir, i)));
  }
  const std::wstring jar_temp_path = jar_path + L".tmp";
  // Needs at least one entry: with 0, the unsigned subtraction would wrap. With 1000 entries this
  // is index 999, external/maven/com_google_lib_000999/jar/lib-000999.jar.
  const std::string last = EntryRunfilesPath(entries - 1);
  // The leading space is the separator between entries, so a match proves a whole relative entry
  // and not just the tail of a longer absolute path.
  const std::wstring last_entry = L" " + std::wstring(last.begin(), last.end());

  WorkFigures figures;
  figures.entries = entries;
  figures.runs = runs;
  std::vector<double> text_ms, bytes_ms, write_ms, total_ms, test_ms;
  std::vector<double> zip_ms, jar_write_ms, jar_total_ms, old_test_ms;
  for (int run = 0; run < runs; ++run) {
    // The readings t0 to t5 each end one step and start the next. Anything placed between them is
    // charged to a step, which is why the checks and deletions wait until after d2.
    const double t0 = NowSeconds();
    const std::wstring text = mivra::launcher::ClassPathTextFor(
        classpath, manifest_dir, junction_folder);
    const double t1 = NowSeconds();
    const std::string bytes = mivra::launcher::ClassPathManifestBytes(text);
    const double t2 = NowSeconds();
    if (!mivra::launcher::WriteFileBytes(manifest_path, bytes)) {
      DieWithLastError("WriteFileBytes (jar manifest)");
    }
    const double t3 = NowSeconds();
    dovex_util::ByteString archive;
    if (!mivra::launcher::StoredZipArchive("META-INF/MANIFEST.MF", bytes,
                                           {0, 0x21}, &archive)) {
      Die("the manifest does not fit a zip archive");
    }
    const double t4 = NowSeconds();
    dovex_util::ByteString reason;
    if (!mivra::launcher::WriteNewFileViaTemp(jar_path, jar_temp_path, archive,
                                              &reason)) {
      Die("WriteNewFileViaTemp (classpath jar): " + reason);
    }
    const double t5 = NowSeconds();

    // The directory test alone, as ClassPathTextFor makes it per entry,
    // and as it was made before.
    std::uint32_t directories = 0, found = 0;
    // Starts after t5, so these two loops add nothing to either total. They repeat work that the
    // text step has already paid for once.
    const double d0 = NowSeconds();
    for (const std::wstring& entry : normalized) {
      if (mivra::launcher::IsExistingNormalizedDirectory(entry)) ++directories;
    }
    const double d1 = NowSeconds();
    for (const std::wstring& entry : normalized) {
      if (mivra::launcher::IsExistingDirectory(entry)) ++found;
    }
    const double d2 = NowSeconds();

    // The length is compared first because text.size() - last_entry.size() is unsigned and would
    // wrap for a text that is too short.
    if (text.compare(0, 11, L"Class-Path:") != 0 ||
        text.size() < last_entry.size() ||
        text.compare(text.size() - last_entry.size(), last_entry.size(),
                     last_entry) != 0) {
      Die("the Class-Path text does not end with the last entry");
    }
    // The entries are either missing or plain files, so a count above zero means that a test gave
    // a wrong answer. Reading the counts here also gives the loops a result that is used.
    if (directories != 0 || found != 0) {
      Die("a classpath entry is a directory");
    }
    // Both files go after each run, so the next one creates them anew instead of overwriting. The
    // scratch folder must also be empty in the end, as RemoveDirectoryW refuses a folder with
    // contents.
    if (!DeleteFileW(manifest_path.c_str())) {
      DieWithLastError("DeleteFileW (jar manifest)");
    }
    if (!DeleteFileW(jar_path.c_str())) {
      DieWithLastError("DeleteFileW (classpath jar)");
    }
    figures.manifest_bytes = bytes.size();
    text_ms.push_back((t1 - t0) * 1000);
    bytes_ms.push_back((t2 - t1) * 1000);
    write_ms.push_back((t3 - t2) * 1000);
    total_ms.push_back((t3 - t0) * 1000);
    test_ms.push_back((d1 - d0) * 1000);
    zip_ms.push_back((t4 - t3) * 1000);
    jar_write_ms.push_back((t5 - t4) * 1000);
    // Text and bytes, then zip and jar write, leaving out the manifest file's write from t2 to t3.
    // With readings at 0, 4, 5, 7, 8 and 11 ms, total_ms gets 7 and jar_total_ms gets 5 + 4 = 9.
    jar_total_ms.push_back((t2 - t0 + t5 - t3) * 1000);
    old_test_ms.push_back((d2 - d1) * 1000);
  }
  // Each column has its own median, so the steps need not add up to the total. Text times of 1, 2,
  // 9 and write times of 5, 1, 1 have medians 2 and 1, yet their sums 6, 3, 10 have median 6.
  figures.text_ms = Median(text_ms);
  figures.bytes_ms = Median(bytes_ms);
  figures.write_ms = Median(write_ms);
  figures.total_ms = Median(total_ms);
  figures.directory_test_ms = Median(test_ms);
  figures.zip_ms = Median(zip_ms);
  figures.jar_write_ms = Median(jar_write_ms);
  figures.jar_total_ms = Median(jar_total_ms);
  figures.old_test_ms = Median(old_test_ms);
  return figures;
}

// A base of zero gives 0 instead of a division by zero, so a printed 0.0x means that there was
// nothing to compare with.
double Ratio(double value, double base) { return base > 0 ? value / base : 0; }

// 25 ms over 10000 entries is 25 * 1000 / 10000 = 2.5 us. The count must not be 0.
double MicrosPerEntry(double ms, std::uint32_t entries) {
  return ms * 1000 / entries;
}

// Expects the sizes in ascending order, each ten times the one before, since the growth lines
// compare neighbours and are headed as growth per 10x.
void PrintTable(const std::vector<WorkFigures>& sizes) {
  std::printf(
      "\n%-8s %4s %6s | %8s %8s | %8s %8s | %8s %8s %8s | %8s %8s %8s\n",
      "entries", "runs", "MiB", "text", "bytes", "mf write", "total", "zip",
      "jar wr", "total", "dirtest", "dt us/e", "old");
  // This second heading names the column groups: 17 characters span two columns of 8 and their
  // space, 26 span three.
  std::printf("%-8s %4s %6s | %-17s | %-17s | %-26s | %-26s\n", "", "", "",
              "both ways", "today: manifest", "the launcher's own jar",
              "the folder test (in text)");
  for (const WorkFigures& s : sizes) {
    std::printf(
        "%-8u %4d %6.1f | %8.2f %8.2f | %8.2f %8.2f | %8.2f %8.2f %8.2f | "
        "%8.2f %8.2f %8.2f\n",
        static_cast<unsigned>(s.entries), s.runs,
        s.manifest_bytes / (1024.0 * 1024.0), s.text_ms, s.bytes_ms, s.write_ms,
        s.total_ms, s.zip_ms, s.jar_write_ms, s.jar_total_ms,
        s.directory_test_ms, MicrosPerEntry(s.directory_test_ms, s.entries),
        s.old_test_ms);
  }
  std::printf(
      "(ms, medians; today's total adds one start of the jar tool, a VM "
      "start: about\n170 ms for a real JDK on the host)\n"
      "\ngrowth per 10x entries (goal: linear, about 10x; above 10x means "
      "worse than linear)\n");
  // Starts at the second size, as the first has no predecessor. A total of 3.0 ms at 1000 entries
  // and 31.5 ms at 10000 prints as 10.5x.
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const WorkFigures& a = sizes[i - 1];
    const WorkFigures& b = sizes[i];
    std::printf(
        "  %u -> %u: today %5.1fx own jar %5.1fx | text %5.1fx bytes %5.1fx "
        "zip %5.1fx jar write %5.1fx | folder test %5.1fx\n",
        static_cast<unsigned>(a.entries), static_cast<unsigned>(b.entries),
        Ratio(b.total_ms, a.total_ms), Ratio(b.jar_total_ms, a.jar_total_ms),
        Ratio(b.text_ms, a.text_ms), Ratio(b.bytes_ms, a.bytes_ms),
        Ratio(b.zip_ms, a.zip_ms), Ratio(b.jar_write_ms, a.jar_write_ms),
        Ratio(b.directory_test_ms, a.directory_test_ms));
  }
}

}  // namespace

void RunClasspathJarWorkBench(const std::wstring& scratch) {
  std::printf(
      "\n== Classpath jar: its own work ==\n"
      "ClassPathTextFor (text) + ClassPathManifestBytes (bytes), then either "
      "today's\nWriteFileBytes of the jar manifest for the jar tool (mf "
      "write), or the launcher's\nown jar: StoredZipArchive (zip) + "
      "WriteNewFileViaTemp (jar wr);\n"
      "timed in this process, median over runs; entries are absolute paths "
      "on the\n"
      "jar folder's drive (%ls\\external\\maven\\...\\lib-NNNNNN.jar) that do "
      "not exist.\n"
      "text ms includes the directory test per entry; dirtest: that test "
      "alone\n"
      "(IsExistingNormalizedDirectory of each normalised entry), timed "
      "apart; old: the\nsame with IsExistingDirectory, which normalises "
      "each path again\n",
      scratch.c_str());
  // Shows the explanation before the long silent measurement begins.
  std::fflush(stdout);
  const std::wstring manifest_path = scratch + L"\\tool-bench.jar_manifest";
  const std::wstring jar_path = scratch + L"\\tool-bench-classpath.jar";
  // Larger sizes get fewer runs to limit the total time. The odd counts give each median a middle
  // run.
  const struct {
    std::uint32_t entries;
    int runs;
  } plan[] = {{1000, 9}, {10000, 7}, {100000, 5}};
  std::vector<WorkFigures> sizes;
  for (const auto& step : plan) {
    sizes.push_back(
        MeasureWork(scratch, step.entries, step.runs, manifest_path, jar_path));
  }
  PrintTable(sizes);

  // The same with every entry an existing jar file, as in a real build:
  // the directory test then finds the path instead of failing on its first
  // missing folder.
  std::printf(
      "\nthe same with the entries made as existing (empty) jar files:\n"
      "%-8s | %16s %16s | %16s %16s | %16s %16s\n",
      "entries", "own jar ms missing", "existing", "dirtest missing",
      "existing", "old missing", "existing");
  // Covers the first two sizes of the plan, which spares making 100000 files. The index serves
  // both plan and sizes, so the "missing" columns come from the runs above and must stay in the
  // plan's order.
  for (std::size_t i = 0; i < 2; ++i) {
    const std::uint32_t entries = plan[i].entries;
    MakeEntryFiles(scratch, entries);
    const WorkFigures existing =
        MeasureWork(scratch, entries, plan[i].runs, manifest_path, jar_path);
    // Must use the same folder and count as MakeEntryFiles, or leftovers would keep the scratch
    // folder from being removed.
    RemoveEntryFiles(scratch, entries);
    std::printf("%-8u | %16.2f %16.2f | %16.2f %16.2f | %16.2f %16.2f\n",
                static_cast<unsigned>(entries), sizes[i].jar_total_ms,
                existing.jar_total_ms, sizes[i].directory_test_ms,
                existing.directory_test_ms, sizes[i].old_test_ms,
                existing.old_test_ms);
  }
  std::fflush(stdout);
}

}  // namespace bench
