#pragma once

#include "shared/written.h"

#include <QString>

class QByteArray;

// The renderers' files and status lines.
namespace Render {

// The whole file, replacing any file there only once it is all written (see writeWhole); empty
// data is a failure (nothing was made to write).
Written write(const QString& path, const QByteArray& data);
// The directory with any missing parents.
Written makeDirectory(const QString& path);
// Renames a file over any file at `to`, on the same file system.
Written move(const QString& from, const QString& to);
// One status line: the label, one space, the text.
void say(const QString& label, const QString& text);

// The files of one renderer's run: one that is not written gets the renderer's failure line with
// its name, and the reason on standard error; the run has then failed.
class Report {
public:
    // The renderer's failure label, such as "не получилось:".
    explicit Report(const QString& failure);

    // Writes the file; false once its failure is reported.
    bool write(const QString& name, const QString& path, const QByteArray& data);
    // The same for a file written by its own writer.
    bool check(const QString& name, const QString& path, const Written& outcome);
    // A directory that cannot be made fails the run; the files meant for it report themselves.
    void makeDirectory(const QString& path);

    bool failed() const { return m_failed; }

private:
    void reason(const QString& path, const QString& failure);

    QString m_failure;
    bool m_failed = false;
};

} // namespace Render
