#include "scenepollfile.h"

#include "iniarray.h"
#include "msencemanage.h"

#include <QDebug>
#include <QSettings>

namespace ScenePollFile {

const char *const FileName = "config/SencePoll_Config.dat";

QList<SENCE_CONF> parseEntry(const QString &value)
{
    QList<SENCE_CONF> scenes;
    const QStringList items = value.split(QLatin1Char(';'));
    for (const QString &item : items) {
        const QStringList fields = item.split(QLatin1Char('#'));
        if (fields.size() < 7)
            continue;
        SENCE_CONF scene;
        scene.id = fields.at(0).toInt();
        scene.strName = fields.at(1);
        scene.CheckStatus = fields.at(2).toInt();
        scene.pollInterval = fields.at(5).toInt();
        scene.nIndexScreenGroup = fields.at(6).toInt();
        scenes.append(scene);
    }
    return scenes;
}

void read(QSettings &settings, MSenceManage &model)
{
    const QStringList entries = IniArray::read(settings, QStringLiteral("SencePollConfig"), QStringLiteral("SenceData"));
    for (const QString &value : entries) {
        for (const SENCE_CONF &scene : parseEntry(value)) {
            qDebug() << "HomePageWidget::readConfg()---senceId = " << scene.id << "senceName = " << scene.strName
                     << "groupIndex = " << scene.nIndexScreenGroup;
            model.setPlanScene(scene.nIndexScreenGroup, scene);
        }
    }
}

} // namespace ScenePollFile
