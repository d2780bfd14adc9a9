#ifndef CRASHHANDLER_H
#define CRASHHANDLER_H

#include <cstddef>
#include <cstdint>
#include <ctime>

// Writes a text dump and tells the operator when the process dies of a fatal
// signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught exception.
//
// Everything the signal handler needs (folder path, notice texts, time-zone
// offset) is prepared by ApplicationCrashHandler::install(); the handler itself
// makes only async-signal-safe calls, then lets the signal's default action end
// the process.
namespace ApplicationCrashHandler {

// Installs the handlers for the program: dumps go to "DumpCrashes/" of the
// program's folder, the notice program "velkora-crashnotice" is looked up
// beside the executable. Safe to call before the application object exists and
// again later (each call refreshes the translated texts and the time-zone offset).
void install();

// Same with explicit places; used by install() and by tests.
// dumpFolder ends with '/'; noticeProgram may be empty (no notice is started).
void installWith(const char *dumpFolder, const char *noticeProgram);

// Folder of the running executable with a trailing '/', read from /proc/self/exe.
// Needs no application object.
const char *programFolder();

// Async-signal-safe formatting helpers, exposed for tests. Each writes a
// NUL-terminated text into out (which must hold at least 24 bytes) and returns
// its length.
std::size_t formatHex(std::uintptr_t value, char *out); // lower case, no prefix, no leading zeros
std::size_t formatDecimal(long long value, char *out);
// "yyyyMMddhhmmss" of the UTC time t shifted by offsetSeconds.
std::size_t formatDumpTime(std::time_t t, long offsetSeconds, char *out);

} // namespace ApplicationCrashHandler

#endif // CRASHHANDLER_H
