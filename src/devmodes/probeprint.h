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
// The longest page text printed whole, in UTF-16 units; a longer one is cut
// there and ends in "…".
inline constexpr qsizetype textLimit = 300;
// The same for the JSON reports the probe's own scripts build from a page:
// they bound their fields, so only a hostile page comes near it.
inline constexpr qsizetype reportLimit = 16000;
// A text the page supplied, kept on one line: line feeds and carriage
// returns written as \n and \r, and cut at `limit`.
QString text(const QString& pageText, qsizetype limit = textLimit);
// ["a", "b"]: each entry cut as a page text and quoted, with quotes,
// backslashes and line breaks escaped.
QString list(const QStringList& texts);
// An async call's outcome: "success(value)" or "failure(error)", with a
// fixed reason when the call failed without an error text. The value is
// printed as a report, the error as a page text.
QString outcome(const AsyncOutcome& reply);
// A page's address as text: "-" when there is none.
QString address(const QUrl& url);
} // namespace ProbePrint
