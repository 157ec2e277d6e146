// A model of how the shell runtime that the Bash shells on Windows are built
// on (MSYS2, Git for Windows, Cygwin) splits the command line it gets from a
// native Windows parent into its arguments. Pure text work with no Windows
// header, so that unit tests, host-side checks and fuzz targets share it.
//
// Splitting: words end at blanks and tabs outside quoted runs. A double
// quote opens a run that ends at the next double quote; inside it a
// backslash takes the next character along (so \" and \\ stay inside the
// run) and "" stands for one quote. A single quote opens a run that ends at
// the next single quote; a backslash is ordinary there. Outside quoted runs
// a backslash is an ordinary character. A run that is never closed lasts to
// the end of the command line.
//
// Globbing: every word after the first that holds a quote, ?, *, [, (, ),
// {, } or starts with ~ is globbed. Inside quoted runs every character is
// literal (\" gives ", \\ gives \, in double-quoted runs); outside them a
// backslash protects the next character of the same unquoted stretch (one
// directly before a quoted run or at the word's end stays itself). Braces,
// wildcards and ~ outside quoted runs and unprotected expand (into file
// names or several words), and an unquoted word starting with @ is read as a
// response file: the model does not guess at the file system and marks such
// a word `expands`, with its text as the word stands after quote removal.
//
// The first word (the program) is not globbed; the runtime puts its own
// program path there. The model gives it as split, quotes included.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

template <typename Char>
struct ShellRuntimeWord {
  std::basic_string<Char> text;
  // The runtime would replace this word through the file system (wildcards,
  // braces, ~, a response file); text is the word before that.
  bool expands = false;
};

template <typename Char>
std::vector<ShellRuntimeWord<Char>> SplitShellRuntimeCommandLine(
    const std::basic_string<Char>& command_line);

// Just the texts, in order.
template <typename Char>
std::vector<std::basic_string<Char>> ShellRuntimeArguments(
    const std::basic_string<Char>& command_line);

// wchar_t for the Windows tests, char for UTF-8 bytes on the host (every
// character the rules look at is ASCII, which UTF-8 never uses inside a
// multi-byte sequence), char16_t for UTF-16 code units anywhere.
extern template std::vector<ShellRuntimeWord<char>>
SplitShellRuntimeCommandLine(const std::string&);
extern template std::vector<ShellRuntimeWord<wchar_t>>
SplitShellRuntimeCommandLine(const std::wstring&);
extern template std::vector<ShellRuntimeWord<char16_t>>
SplitShellRuntimeCommandLine(const std::u16string&);
extern template std::vector<std::string> ShellRuntimeArguments(
    const std::string&);
extern template std::vector<std::wstring> ShellRuntimeArguments(
    const std::wstring&);
extern template std::vector<std::u16string> ShellRuntimeArguments(
    const std::u16string&);

}  // namespace testing_support
