/*
 * Takes finished text, frames it as one error line and writes it to standard error, with a copy to
 * the trace's hook when one is set. The fatal path prints first, then runs the registered
 * clean-up, then ends the process.
 */
#include "launcher/diagnostics.h"

#include "launcher/debug_trace.h"
#include "util/std_streams.h"

namespace mivra::launcher {

namespace {

void (*fatal_error_cleanup)(void* context) = nullptr;
void* fatal_error_cleanup_context = nullptr;

}  // namespace

void SetFatalErrorCleanup(void (*cleanup)(void* context), void* context) {
  // Replaces any earlier pair; the context is kept as a bare pointer, so it must outlive the
  // registration.
  fatal_error_cleanup = cleanup;
  fatal_error_cleanup_context = context;
}

void PrintLauncherErrorText(const dovex_util::WideString& message) {
  dovex_util::WideString line = L"LAUNCHER ERROR: ";
  line += message;
  line += L'\n';
  dovex_util::WriteStdErrWide(line);
  // StartTrace sets the hook only for a trace file, so an error line is not doubled when the trace
  // itself goes to standard error.
  if (error_line_copy != nullptr) error_line_copy(line);
}

void FatalLauncherErrorText(const dovex_util::WideString& message) {
  PrintLauncherErrorText(message);
  // Taken first: a fatal error inside the clean-up ends the process at once.
  void (*const cleanup)(void*) = fatal_error_cleanup;
  fatal_error_cleanup = nullptr;
  if (cleanup != nullptr) cleanup(fatal_error_cleanup_context);
  dovex_util::EndProcess(1);
}

int PrintToStdoutText(const dovex_util::WideString& text) {
  return dovex_util::WriteStdOutWide(text);
}

}  // namespace mivra::launcher
