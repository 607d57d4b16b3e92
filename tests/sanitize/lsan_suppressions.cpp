// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the sanitizer build only. SDL and the libraries below it keep
// driver, hint and event tables until the process ends; those are not leaks
// of ours, and a leak report would turn every run's exit status into 1.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\n"
         "leak:libSDL-1.2\n"
         "leak:libSDL_image\n"
         "leak:libSDL_mixer\n"
         "leak:libdbus\n"
         "leak:libX11\n"
         "leak:libasound\n"
         "leak:libpulse\n";
}
