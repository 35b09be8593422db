#pragma once

#include <QObject>

class CardTest : public QObject {
    Q_OBJECT
private slots:
    void rendersEveryState_data();
    void rendersEveryState();
};
