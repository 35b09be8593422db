#pragma once

#include <QObject>

class ScriptTests : public QObject {
    Q_OBJECT
private slots:
    void youtubeToggleProbe();
};
