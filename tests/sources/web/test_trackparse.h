#pragma once

#include <QObject>

// The state reply to a Track, and the cover address rule.
class TrackParseTests : public QObject {
    Q_OBJECT
private slots:
    void rejects_data();
    void rejects();
    void hostileReplies();
    void emptyObject();
    void fields_data();
    void fields();
    void bigArtwork_data();
    void bigArtwork();
};
