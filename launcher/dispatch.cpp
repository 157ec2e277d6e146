#include "launcher/dispatch.h"

namespace mivra::launcher {

namespace {

using Factory = std::unique_ptr<BinaryLauncherBase> (*)(const LaunchInfo&,
                                                        int, wchar_t**);

struct DispatchRow {
  const wchar_t* type;
  Factory make;
};

// Tested in this order; the rows arrive with their launcher classes.
constexpr DispatchRow kDispatchTable[] = {
    {L"", nullptr},  // placeholder so the table is never empty
};

}  // namespace

std::unique_ptr<BinaryLauncherBase> MakeLauncher(const std::wstring& type,
                                                 const LaunchInfo& table,
                                                 int argc, wchar_t** argv) {
  for (const DispatchRow& row : kDispatchTable) {
    if (row.make != nullptr && type == row.type) {
      return row.make(table, argc, argv);
    }
  }
  return nullptr;
}

}  // namespace mivra::launcher
