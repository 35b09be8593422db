#pragma once

#include <QObject>

class ModeTest : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void rendererRunsBesideAnInstance();
    void iconIntoMissingDirectory();
};

class PromoPartsTest : public QObject {
    Q_OBJECT
private slots:
    void diffBox_data();
    void diffBox();
    void cropBox_data();
    void cropBox();
    void sequenceCropsToWhatMoves();
    void sequenceOfEqualFrames();
    void curves();
    void coversByPixel();
    void whoosh();
    void icon();
};

class RunsTest : public QObject {
    Q_OBJECT
private slots:
    void snapshot();
    void promo();
};
