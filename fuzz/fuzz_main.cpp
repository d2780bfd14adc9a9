// libFuzzer entry of one reply parser; the build names the target.
#include "targets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzTargets::Target *target = FuzzTargets::targetNamed(VELKORA_FUZZ_TARGET);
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
