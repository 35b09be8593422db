#pragma once

#include <QList>
#include <QString>

// One row of a library list: a queue entry, a playlist, a playlist track or a search hit.
struct LibItem {
    int index = 0;
    QString title;
    QString subtitle;
    QString thumb;
    bool current = false;
    QString key;

    // Rows may share a key, so the identity joins index, key and title.
    QString id() const;

    bool operator==(const LibItem&) const = default;

    // The library-row reply of the page scripts; anything malformed gives no rows.
    static QList<LibItem> parseList(const QString& json);
    // Songs before videos (a view count in the subtitle marks a video), stable.
    static QList<LibItem> songsFirst(const QList<LibItem>& items);
    // Whether a key may go into a page address or a script call.
    static bool safeKey(const QString& key);
};
