// libFuzzer entry of one parser; the build names the target and its set (the reply
// parsers, or the readers of stored files).
#ifdef VELKORA_FUZZ_FILES
#include "filetargets.h"

#include <QApplication>
namespace Set = FileFuzzTargets;
#else
#include "targets.h"
namespace Set = FuzzTargets;
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef VELKORA_FUZZ_FILES
// The file readers log every record they read and some build widgets: no log, and an
// application on the offscreen platform.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QApplication app(*argc, *argv);
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Set::Target *target = Set::targets().named(VELKORA_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "unknown fuzz target %s\n", VELKORA_FUZZ_TARGET);
        std::abort();
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (!target->run(bytes)) {
        std::fprintf(stderr, "property of %s broken\n", target->name);
        std::abort();
    }
    return 0;
}
