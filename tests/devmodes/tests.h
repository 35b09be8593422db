/*
 * Declares the QtTest classes, whose private slots run in the order declared, each _data slot
 * filling the table for the slot it is named after. RunsTest does its work in initTestCase, and
 * its other slots only read the batch left there.
 */
#pragma once

#include <QObject>

#include <memory>

class ModeTest : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void rendererRunsBesideAnInstance();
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
    void write_data();
    void write();
};

class ProbePrintTest : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void list();
    void outcome_data();
    void outcome();
};

struct RunsBatch;

// Every run of the real binary here starts at once, side by side: the promo export is slow.
class RunsTest : public QObject {
    Q_OBJECT
public:
    RunsTest();
    // Defined where RunsBatch is complete, since destroying the unique_ptr needs the full type.
    ~RunsTest() override;

private slots:
    void initTestCase();
    void snapshot();
    void promo();
    void failedWrites_data();
    void failedWrites();

private:
    std::unique_ptr<RunsBatch> m_batch;
};
