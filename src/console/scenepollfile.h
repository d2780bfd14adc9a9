#ifndef SCENEPOLLFILE_H
#define SCENEPOLLFILE_H

#include "wallrecords.h"

#include <QList>
#include <QString>

class QSettings;
class MSenceManage;

// The scene tour settings the polling dialog keeps in "config/SencePoll_Config.dat":
// array "SencePollConfig", one "SenceData" entry per output group, scenes joined by
// ";", each "id#name#check#preset name#preset number#interval#group". The only
// place that knows the file: its path, its format, its reading and its writing.
namespace ScenePollFile {

extern const char *const FileName; // "config/SencePoll_Config.dat"

// The scenes of one entry. A scene with fewer than seven fields is skipped, fields
// past the seventh are ignored; the preset-group fields are not read (the record
// keeps its defaults). A field that is not a number gives 0.
// With maxScenes >= 0 at most that many scenes; *more tells whether the entry
// holds further ones.
QList<SENCE_CONF> parseEntry(const QString &value, int maxScenes = -1, bool *more = nullptr);

// Every scene of the stored entries into its group's tour list; the model drops
// groups and scene numbers outside its ranges. At most one entry per group and
// the scenes of one wall per entry are read, with one log line for the rest.
void read(QSettings &settings, MSenceManage &model);
// The same from the file itself.
void load(MSenceManage &model);

// "SenceData" of one group's tour scenes. A name is written with "#" and ";" as
// blanks, so every entry splits back into its seven fields.
QString packEntry(const QList<SENCE_CONF> &scenes);
// Rewrites the file from the tour lists of the model: one entry per group with
// tour scenes, in group order. False when the file could not be written.
bool save(const MSenceManage &model);

} // namespace ScenePollFile

#endif // SCENEPOLLFILE_H
