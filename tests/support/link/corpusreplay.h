#ifndef CORPUSREPLAY_H
#define CORPUSREPLAY_H

#include "../../../fuzz/targets.h"

#include <QByteArray>

// The committed fuzz seeds replayed in the ordinary test suite, under its sanitizers.
namespace CorpusReplay {

// Adds the column "bytes" and a row for every committed seed, of every set (a reader
// that never gets another set's inputs from its fuzzer still must take them), named by
// its path below the corpus. Fails the test when a target of the set has no seed.
void addSeedRows(const FuzzTargets::Targets &targets);

// Runs bytes through every target of the set; fails the test naming the first target
// whose property broke.
void replay(const FuzzTargets::Targets &targets, const QByteArray &bytes);

} // namespace CorpusReplay

#endif // CORPUSREPLAY_H
