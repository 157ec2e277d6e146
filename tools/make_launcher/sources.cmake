# The sources of make-launcher, shared by the Windows build and the host
# build. MAKE_LAUNCHER_DIR is this folder.
set(MAKE_LAUNCHER_PORTABLE_SOURCES
  ${MAKE_LAUNCHER_DIR}/block_file.cpp
  ${MAKE_LAUNCHER_DIR}/block_format.cpp
  ${MAKE_LAUNCHER_DIR}/command_line.cpp
  ${MAKE_LAUNCHER_DIR}/display_text.cpp
  ${MAKE_LAUNCHER_DIR}/entry_checks.cpp
  ${MAKE_LAUNCHER_DIR}/entry_sources.cpp
  ${MAKE_LAUNCHER_DIR}/escaped_text.cpp
  ${MAKE_LAUNCHER_DIR}/file_reading.cpp
  ${MAKE_LAUNCHER_DIR}/help_text.cpp
  ${MAKE_LAUNCHER_DIR}/key_expectations.cpp
  ${MAKE_LAUNCHER_DIR}/main.cpp
  ${MAKE_LAUNCHER_DIR}/make_copy.cpp
  ${MAKE_LAUNCHER_DIR}/messages.cpp
  ${MAKE_LAUNCHER_DIR}/print_block.cpp
  ${MAKE_LAUNCHER_DIR}/run.cpp
  # How the launcher reads the block's text, shared with the launcher.
  ${MAKE_LAUNCHER_DIR}/../../util/text_string.cpp
  ${MAKE_LAUNCHER_DIR}/../../util/utf8_text.cpp)
set(MAKE_LAUNCHER_WINDOWS_SOURCES ${MAKE_LAUNCHER_DIR}/platform_windows.cpp)
set(MAKE_LAUNCHER_POSIX_SOURCES ${MAKE_LAUNCHER_DIR}/platform_posix.cpp)
# Headers are included as "tools/make_launcher/...".
get_filename_component(MAKE_LAUNCHER_INCLUDE_ROOT ${MAKE_LAUNCHER_DIR}/../..
                       ABSOLUTE)
