#pragma once

#include <QStringList>
#include <QVariant>
#include <optional>

class QUrl;
struct AsyncOutcome;

// The probes' report: plain lines on the unbuffered standard output, each a
// list of items joined by single blanks and written in one piece, so lines
// from the page's replies never interleave with a status line.
namespace ProbePrint {
void line(const QStringList& items);
QString flag(bool value);
// "nil" when the page did not say.
QString flag(const std::optional<bool>& value);
// ["a", "b"]: each entry quoted, quotes and backslashes escaped.
QString list(const QStringList& texts);
// An async call's outcome: "success(value)" or "failure(error)", with a
// fixed reason when the call failed without an error text.
QString outcome(const AsyncOutcome& reply);
// A page's address as text: "-" when there is none.
QString address(const QUrl& url);
} // namespace ProbePrint
