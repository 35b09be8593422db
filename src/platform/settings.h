#pragma once

#include <QString>
#include <QVariant>

// The user-defaults store. Every reader supplies its default, which also
// stands in when the stored value has the wrong type. Changes read back at once and reach the
// file shortly after, on a thread of their own; the rest are written before the process ends.
namespace Settings {
QString text(const QString& key, const QString& fallback);
long long integer(const QString& key, long long fallback);
double number(const QString& key, double fallback);
bool flag(const QString& key, bool fallback);
bool contains(const QString& key);
void set(const QString& key, const QVariant& value);
void remove(const QString& key);
// Waits until every change so far is in the settings file.
void flush();
}
