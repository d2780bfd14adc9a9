/*
 * Replaces the process with xvfb-run starting the same executable with the same arguments. An
 * environment variable set before the exec tells the new run that it is already under Xvfb.
 */
#include "xvfbrerun.h"

#include <QByteArray>
#include <QList>
#include <QStandardPaths>
#include <QString>
#include <QVector>

#include <cstdio>
#include <unistd.h>

bool rerunUnderXvfb(int argc, char *argv[])
{
    if (qEnvironmentVariable("VELKORA_UNDER_XVFB") == "1")
        return true;
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xvfbRun.isEmpty())
        return false;
    qputenv("VELKORA_UNDER_XVFB", "1");
    qputenv("QT_QPA_PLATFORM", "xcb");
    // libxkbcommon-x11 hands strndup a length-bounded buffer without a NUL,
    // which the strict string checks of the sanitizer build report.
    QByteArray asan = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "strict_string_checks=0");
    char self[4096] = {};
    // readlink adds no terminating NUL, so n bounds the path; argv[0] is used if it fails.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    QList<QByteArray> args = {xvfbRun.toLocal8Bit(), "-a", "-s", "-screen 0 1920x1080x24",
                              n > 0 ? QByteArray(self, int(n)) : QByteArray(argv[0])};
    for (int i = 1; i < argc; ++i)
        args.append(argv[i]);
    // execv wants a null-terminated array of mutable pointers; they point into args, which must
    // stay unchanged from here on.
    QVector<char *> raw;
    for (QByteArray &a : args)
        raw.append(a.data());
    raw.append(nullptr);
    execv(raw.first(), raw.data());
    perror("execv xvfb-run");
    return false;
}
