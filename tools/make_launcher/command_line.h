// What the user asked for, read from the command line.
#pragma once

#include <string>
#include <vector>

#include "tools/make_launcher/native_string.h"

namespace make_launcher {

// One place that entries come from, in command-line order.
struct EntrySource {
  enum Kind { kArgument, kEntriesFile, kValueFile };
  Kind kind;
  NativeString text;  // kArgument: KEY=VALUE; kValueFile: the key
  NativeString path;  // kEntriesFile, kValueFile: the file
};

struct Request {
  enum Mode { kMakeCopy, kPrintBlock, kShowHelp };
  Mode mode = kMakeCopy;
  NativeString base;
  NativeString out;
  NativeString print_path;
  std::vector<EntrySource> sources;
};

// Reads the arguments after the program name. False, with the message, when
// the command line cannot be used as it stands.
bool ParseCommandLine(const std::vector<NativeString>& args, Request* request,
                      std::string* error);

}  // namespace make_launcher
