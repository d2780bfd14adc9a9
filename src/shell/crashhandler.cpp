/*
 * Turns a fatal signal or an uncaught exception into a dump file, a message on standard error and
 * a separately started notice program, then lets the process die of the signal. installWith()
 * fills fixed global buffers while Qt and the allocator can still be used, and onFatalSignal()
 * works from these buffers with system calls and its own formatters. An uncaught exception takes
 * the same path: onTerminate() stores its text in a global and aborts, and the resulting SIGABRT
 * brings that text into the dump. Repeated installs refresh paths, texts and time offset, but
 * register the handlers once.
 */
#include "crashhandler.h"

#include <QCoreApplication>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

extern char **environ;

namespace ApplicationCrashHandler {
namespace {

// Everything below is written before a crash and only read inside the handler.
char g_dumpFolder[4096];
char g_noticeProgram[4096];
char g_title[256];
// The message is stored in three pieces because the handler cannot use QString::arg(); it joins
// them around the two numbers with append().
char g_textHead[1024];   // translated box text up to "%1"
char g_textMiddle[1024]; // between "%1" and "%2"
char g_textTail[1024];   // after "%2"
// Empty unless onTerminate() ran, which is how writeDump() knows whether to print a "terminate:"
// line.
char g_terminateWhat[1024];
volatile long g_utcOffset = 0;
// Set on the first entry and never cleared: a second thread that faults meanwhile writes no dump
// of its own and goes straight to the default action.
volatile std::sig_atomic_t g_inHandler = 0;
bool g_altStackSet = false;
bool g_handlersSet = false;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The stack overflow case needs its own stack for the handler.
alignas(16) char g_altStack[256 * 1024];

// Cuts src to size - 1 bytes and terminates dst in each case; a null src gives an empty text. With
// size 4, "abcdef" becomes "abc". size must be at least 1.
void copyText(char *dst, std::size_t size, const char *src)
{
    std::size_t n = 0;
    if (src) {
        while (src[n] && n + 1 < size)
            ++n;
        std::memcpy(dst, src, n);
    }
    dst[n] = '\0';
}

// The temporary from toUtf8() lives until the end of the call, so its pointer stays valid during
// the copy. It allocates, so this overload is for use outside the signal handler only.
void copyText(char *dst, std::size_t size, const QString &src)
{
    copyText(dst, size, src.toUtf8().constData());
}

// Appends src to the NUL-terminated dst without passing size; signal safe.
void append(char *dst, std::size_t size, const char *src)
{
    std::size_t n = 0;
    while (dst[n] && n + 1 < size)
        ++n;
    while (*src && n + 1 < size)
        dst[n++] = *src++;
    dst[n] = '\0';
}

// write() may take only part of the text, so the loop goes on from where it stopped. An
// interrupted call is repeated; after another error the rest is dropped without a report, as the
// handler could do nothing about it.
void writeAll(int fd, const char *text, std::size_t len)
{
    while (len > 0) {
        ssize_t w = ::write(fd, text, len);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text += w;
        len -= std::size_t(w);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, std::strlen(text));
}

// Returns literals, so the handler needs neither memory nor a library lookup to name a signal.
const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

// mkdir -p with system calls only.
bool makeFolders(const char *path)
{
    // A private copy, because each '/' is cut to a terminator for a moment while its parent folder
    // is made.
    char buf[sizeof g_dumpFolder];
    copyText(buf, sizeof buf, path);
    // Starts after the first character so that a leading '/' does not give an empty path. "/a/b/"
    // makes "/a", then "/a/b"; the call after the loop then finds the folder there already, which
    // is accepted.
    for (char *p = buf + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        if (::mkdir(buf, 0755) != 0 && errno != EEXIST)
            return false;
        *p = '/';
    }
    if (::mkdir(buf, 0755) != 0 && errno != EEXIST)
        return false;
    // EEXIST is also reported when a plain file has that name, so only stat() proves that a folder
    // is there.
    struct stat st;
    return ::stat(buf, &st) == 0 && S_ISDIR(st.st_mode);
}

void writeField(int fd, const char *name, const char *value)
{
    writeText(fd, name);
    writeText(fd, value);
    writeText(fd, "\n");
}

// Each line goes to the file at once, without a buffer, and the simple facts come before the
// backtrace: if walking a damaged stack fails, what was written so far is kept.
void writeDump(int fd, int sig, const siginfo_t *info, std::uintptr_t addr, const char *stamp)
{
    char num[32];
    writeText(fd, "Velkora crash dump\n");
    writeField(fd, "time: ", stamp);
    formatDecimal(sig, num);
    writeText(fd, "signal: ");
    writeText(fd, num);
    writeText(fd, " (");
    writeText(fd, signalName(sig));
    writeText(fd, ")\n");
    formatDecimal(info ? info->si_code : 0, num);
    writeField(fd, "code: ", num);
    formatHex(addr, num);
    writeField(fd, "address: ", num);
    formatDecimal(::getpid(), num);
    writeField(fd, "pid: ", num);
    formatDecimal(static_cast<long long>(::syscall(SYS_gettid)), num);
    writeField(fd, "thread: ", num);
    if (info && info->si_code <= 0) {
        // Sent by a process (kill, raise, abort): there is no fault address.
        formatDecimal(info->si_pid, num);
        writeField(fd, "sender pid: ", num);
    }
    if (g_terminateWhat[0])
        writeField(fd, "terminate: ", g_terminateWhat);

    writeText(fd, "backtrace:\n");
    void *frames[128];
    int n = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, n, fd);

    // The module map turns the backtrace's addresses into places in the binaries.
    writeText(fd, "memory map:\n");
    int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buf[4096];
        for (;;) {
            ssize_t r = ::read(maps, buf, sizeof buf);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            writeAll(fd, buf, std::size_t(r));
        }
        ::close(maps);
    }
}

// Passes the title as first and the text as second argument. An empty program path switches the
// notice off.
void startNotice(const char *text)
{
    if (!g_noticeProgram[0])
        return;
    // A raw fork: glibc's fork() runs its fork handlers, which take the
    // allocator's locks and would hang if the crash happened inside malloc.
    long pid = ::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    if (pid != 0)
        return; // parent (or the fork failed): do not wait for the operator
    // Child: keep no descriptor of the dying process (lock file, sockets).
    long closed = -1;
#ifdef SYS_close_range
    closed = ::syscall(SYS_close_range, 3U, ~0U, 0U);
#endif
    // closed is still -1 when the headers do not know close_range, and is -1 again when the
    // running kernel refuses it; both cases close the descriptors one by one. 0 to 2 stay open for
    // the notice program.
    if (closed != 0) {
        for (int fd = 3; fd < 4096; ++fd)
            ::close(fd);
    }
    // The child has its own copy of the memory, so these pointers stay valid whatever the parent
    // does. If execve() fails, _exit() ends the child without running the exit handlers and
    // destructors copied from the program.
    char *argv[] = {g_noticeProgram, g_title, const_cast<char *>(text), nullptr};
    ::execve(g_noticeProgram, argv, environ);
    ::_exit(127);
}

// Runs with all of kSignals blocked in this thread, and on g_altStack where that is set up for the
// thread. The dump and the notice do not depend on each other: if the folder or the file cannot be
// made, the operator is still told.
void onFatalSignal(int sig, siginfo_t *info, void *)
{
    if (!g_inHandler) {
        g_inHandler = 1;
        const int savedErrno = errno;

        // Stays 0 for a signal sent by a process, so dump and notice then show address 0.
        std::uintptr_t addr = 0;
        if (info && info->si_code > 0) // raised by the hardware: the fault address is meaningful
            addr = reinterpret_cast<std::uintptr_t>(info->si_addr);

        char stamp[32];
        formatDumpTime(::time(nullptr), g_utcOffset, stamp);

        if (makeFolders(g_dumpFolder)) {
            // The extra 32 bytes hold the 14 digits of the stamp, ".dmp" and the terminator. The
            // name is exact to the second, and O_TRUNC makes a second dump of the same second
            // replace the first.
            char path[sizeof g_dumpFolder + 32];
            path[0] = '\0';
            append(path, sizeof path, g_dumpFolder);
            append(path, sizeof path, stamp);
            append(path, sizeof path, ".dmp");
            int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                writeDump(fd, sig, info, addr, stamp);
                ::close(fd);
            }
        } else {
            writeText(2, "创建DumpCrashes文件夹失败！\n");
        }

        // The operator's notice: same text on standard error and in the box.
        static char text[sizeof g_textHead * 3 + 64];
        char num[32];
        text[0] = '\0';
        append(text, sizeof text, g_textHead);
        // The notice shows the signal in hexadecimal while the dump shows it in decimal: SIGSEGV,
        // 11 on Linux, reads "b" here and "11" there.
        formatHex(std::uintptr_t(sig), num);
        append(text, sizeof text, num);
        append(text, sizeof text, g_textMiddle);
        formatHex(addr, num);
        append(text, sizeof text, num);
        append(text, sizeof text, g_textTail);
        writeText(2, text);
        writeText(2, "\n");
        startNotice(text);
        errno = savedErrno;
    }

    // End with the default action: for a fault the instruction traps again on
    // return, for a sent signal the raised one is delivered once we return.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

// Has to end in abort(), since the SIGABRT it raises is what starts the dump.
void onTerminate()
{
    const char *what = "std::terminate without an active exception";
    // Declared outside the try block because what points into it until the text is copied below.
    std::string buf;
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception &x) {
            buf = std::string("uncaught exception: ") + x.what();
        } catch (...) {
            buf = "uncaught exception of unknown type";
        }
        what = buf.c_str();
    }
    copyText(g_terminateWhat, sizeof g_terminateWhat, what);
    writeText(2, g_terminateWhat);
    writeText(2, "\n");
    std::abort();
}

void prepareTexts()
{
    const QString title = QCoreApplication::translate("ApplicationCrashHandler", "错误");
    const QString source = QStringLiteral("程序异常崩溃捕获！\nerrCode：%1 \nerrAddr：%2");
    QString text = QCoreApplication::translate("ApplicationCrashHandler",
                                               "程序异常崩溃捕获！\nerrCode：%1 \nerrAddr：%2");
    int i1 = text.indexOf(QLatin1String("%1"));
    int i2 = text.indexOf(QLatin1String("%2"));
    // Catches a translation that lacks a placeholder or has "%2" before "%1", either of which
    // would give wrong lengths below; the untranslated text is used instead.
    if (i1 < 0 || i2 < i1 + 2) {
        text = source;
        i1 = text.indexOf(QLatin1String("%1"));
        i2 = text.indexOf(QLatin1String("%2"));
    }
    copyText(g_title, sizeof g_title, title);
    // For "A%1B%2C", i1 is 1 and i2 is 4: the head is "A", the middle is mid(3, 1) = "B" and the
    // tail is mid(6) = "C".
    copyText(g_textHead, sizeof g_textHead, text.left(i1));
    copyText(g_textMiddle, sizeof g_textMiddle, text.mid(i1 + 2, i2 - i1 - 2));
    copyText(g_textTail, sizeof g_textTail, text.mid(i2 + 2));
}

} // namespace

// Works the folder out on the first call and returns the same static buffer afterwards; the caller
// must not free it.
const char *programFolder()
{
    static char folder[4096];
    if (!folder[0]) {
        char exe[4096];
        // readlink() adds no terminator, so one byte is kept back for it. On failure the path
        // becomes empty, no '/' is found and the folder falls back to "./".
        ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0)
            n = 0;
        exe[n] = '\0';
        char *slash = std::strrchr(exe, '/');
        if (slash)
            slash[1] = '\0';
        else
            copyText(exe, sizeof exe, "./");
        copyText(folder, sizeof folder, exe);
    }
    return folder;
}

void install()
{
    char dump[sizeof g_dumpFolder];
    char notice[sizeof g_noticeProgram];
    copyText(dump, sizeof dump, programFolder());
    append(dump, sizeof dump, "DumpCrashes/");
    copyText(notice, sizeof notice, programFolder());
    append(notice, sizeof notice, "velkora-crashnotice");
    installWith(dump, notice);
}

// Buffers are filled before the handlers are first registered, so the first signal caught finds
// them complete. The strings are copied; the caller's may go after the call.
void installWith(const char *dumpFolder, const char *noticeProgram)
{
    copyText(g_dumpFolder, sizeof g_dumpFolder, dumpFolder);
    copyText(g_noticeProgram, sizeof g_noticeProgram, noticeProgram);
    prepareTexts();

    // localtime_r is not signal safe: keep the offset and format the time by hand.
    std::time_t now = std::time(nullptr);
    struct tm local;
    if (::localtime_r(&now, &local))
        g_utcOffset = local.tm_gmtoff;

    // backtrace() loads its unwinder on first use; do that outside the handler.
    void *frame[1];
    ::backtrace(frame, 1);

    // sigaltstack() holds for the calling thread only, so the first call belongs on the thread
    // whose stack overflow is to be reported. After a failure the flag stays false and the next
    // call tries again.
    if (!g_altStackSet) {
        stack_t ss;
        std::memset(&ss, 0, sizeof ss);
        ss.ss_sp = g_altStack;
        ss.ss_size = sizeof g_altStack;
        g_altStackSet = ::sigaltstack(&ss, nullptr) == 0;
    }
    if (!g_handlersSet) {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = onFatalSignal;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        // Blocks the whole set during the handler, so that another of these signals sent to the
        // same thread does not interrupt a half-written dump.
        for (int s : kSignals)
            sigaddset(&sa.sa_mask, s);
        for (int s : kSignals)
            ::sigaction(s, &sa, nullptr);
        std::set_terminate(onTerminate);
        g_handlersSet = true;
    }
}

// Takes the lowest digit first, then reverses: 26 gives 'a', '1' and so "1a". The do loop makes 0
// come out as "0" rather than empty.
std::size_t formatHex(std::uintptr_t value, char *out)
{
    char tmp[2 * sizeof value + 1];
    std::size_t n = 0;
    do {
        tmp[n++] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    out[n] = '\0';
    return n;
}

std::size_t formatDecimal(long long value, char *out)
{
    char tmp[24];
    std::size_t n = 0;
    // Negates in unsigned arithmetic, because the smallest long long has no positive counterpart
    // and negating it directly would overflow.
    unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    std::size_t len = 0;
    if (value < 0)
        out[len++] = '-';
    while (n)
        out[len++] = tmp[--n];
    out[len] = '\0';
    return len;
}

std::size_t formatDumpTime(std::time_t t, long offsetSeconds, char *out)
{
    long long s = static_cast<long long>(t) + offsetSeconds;
    long long days = s / 86400;
    long long rem = s % 86400;
    // Division rounds towards zero, so a time before 1970 needs a correction: s = -1 gives day 0,
    // remainder -1, which becomes day -1, second 86399.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    // Civil date from a day count since 1970-01-01 (proleptic Gregorian).
    long long z = days + 719468;
    // Splits the days into 400-year cycles of 146097 days; subtracting 146096 first makes negative
    // values round down. Years are counted from 1 March here, which puts the leap day last.
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year. Day 0 gives y = 1969, doy = 306, mp = 10, hence d = 1, m = 1, and this step makes it
    // 1970.
    if (m <= 2)
        ++y;

    const long long parts[] = {y, m, d, rem / 3600, rem % 3600 / 60, rem % 60};
    const int widths[] = {4, 2, 2, 2, 2, 2};
    std::size_t len = 0;
    for (int i = 0; i < 6; ++i) {
        // A negative year is written as 0, so no sign gets into the file name. Shorter numbers are
        // padded: month 3 becomes "03".
        long long v = parts[i] < 0 ? 0 : parts[i];
        char digits[24];
        std::size_t n = formatDecimal(v, digits);
        for (std::size_t pad = n; pad < std::size_t(widths[i]); ++pad)
            out[len++] = '0';
        for (std::size_t k = 0; k < n; ++k)
            out[len++] = digits[k];
    }
    out[len] = '\0';
    return len;
}

} // namespace ApplicationCrashHandler
