// Cases for probe.exe. A file defines a case with
//   PROBE_CASE(name) { ... return status; }   // argc, argv: the case's args
#pragma once

namespace probe {

struct Case {
  const wchar_t* name;
  int (*run)(int argc, wchar_t** argv);
};

struct Register {
  Register(const wchar_t* name, int (*run)(int, wchar_t**));
};

}  // namespace probe

#define PROBE_CASE(name)                                             \
  static int ProbeCase_##name(int argc, wchar_t** argv);             \
  static ::probe::Register probe_register_##name(L## #name,          \
                                                 &ProbeCase_##name); \
  static int ProbeCase_##name([[maybe_unused]] int argc,             \
                              [[maybe_unused]] wchar_t** argv)
