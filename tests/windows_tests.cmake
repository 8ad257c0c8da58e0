# Which tests the Windows build runs (under Wine). The others test POSIX behaviour or need
# POSIX calls to set up their cases; each is listed with the reason. The window tests (app,
# faults) drive the wx installer; quarnel.exe is run end to end by
# windows/installer_under_wine.sh instead. The package builder's (tools) are Linux tools.
set(WINDOWS_TEST_AREAS platform engine config ui)

set(POSIX_ONLY_SUPPORT
  # fork, and flock and lease probes of other processes
  ${CMAKE_CURRENT_SOURCE_DIR}/support/file_opener_process.cpp)

set(POSIX_ONLY_TESTS
  # fork, /proc and resource limits
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/background_task_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/install_click_test.cpp
  # leases, flocks, fifos, hard links and modes of the Linux hold (win32/ tests the Windows one)
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/exclusive_file_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/file_lock_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/held_files_test.cpp
  # a forked process keeps the file open (win32/ tests holds between Windows processes)
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/check_steps_test.cpp
  # names that are not UTF-8, umask, modes, owners and symbolic links
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/system_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/file_utils_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/game_folders_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/config/bad_inputs_test.cpp
  # errno texts (win32/ tests the Windows texts)
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/system_error_text_test.cpp
  # shell scripts stand in for the programs (updater_test runs the update on Windows too)
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/apply_steps_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/tool_runner_test.cpp
  # names with characters that Windows does not allow
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/bad_inputs_test.cpp
)
