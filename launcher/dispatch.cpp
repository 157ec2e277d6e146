/*
 * Turns a type name into the launcher object for that kind of program. MakeLauncher walks a
 * constant table of names and factories and calls the factory of the first match, which builds the
 * launcher on the heap and hands it to the caller as a base pointer. Without a match nothing is
 * built.
 */
#include "launcher/dispatch.h"

#include "launcher/bash_launcher.h"
#include "launcher/java/java_launcher.h"
#include "launcher/python_launcher.h"

namespace mivra::launcher {

namespace {

using Factory = std::unique_ptr<BinaryLauncherBase> (*)(const LaunchInfo&, int,
                                                        wchar_t**);

// Gives each launcher class a factory of one signature, so that its address fits the table's
// Factory pointer.
template <typename Launcher>
std::unique_ptr<BinaryLauncherBase> Make(const LaunchInfo& table, int argc,
                                         wchar_t** argv) {
  return std::unique_ptr<BinaryLauncherBase>(new Launcher(table, argc, argv));
}

struct DispatchRow {
  const wchar_t* type;
  Factory make;
};

// Tested in this order; the rows arrive with their launcher classes.
constexpr DispatchRow kDispatchTable[] = {
    {L"Python", &Make<PythonBinaryLauncher>},
    {L"Bash", &Make<BashBinaryLauncher>},
    {L"Java", &Make<JavaBinaryLauncher>},
};

}  // namespace

std::unique_ptr<BinaryLauncherBase> MakeLauncher(
    const dovex_util::WideString& type, const LaunchInfo& table, int argc,
    wchar_t** argv) {
  for (const DispatchRow& row : kDispatchTable) {
    if (type == row.type) {
      return row.make(table, argc, argv);
    }
  }
  return nullptr;
}

}  // namespace mivra::launcher
