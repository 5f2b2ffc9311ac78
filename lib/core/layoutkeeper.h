#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Carries an edit of a configuration file over onto the file's own lines.
//
// An editor filled from a file gives its lines before the edit and after it;
// lines are compared by what the reader makes of them (directive and words,
// whatever the spacing, separators or inline comment). What the edit did not
// touch stays byte for byte: comments, blank lines, order, lines the editor
// sets aside. A line the edit removed goes; a changed line takes the place of
// the line it replaces (same directive, and the same first word where there
// is one); an added line goes after the last line of its directive, or at the
// end (at the top when the editor puts it first, as a section header).
// The order-bound directives, whose lines mean something in their order, count
// as one directive and must end up in the editor's order.
// Without an unambiguous mapping there is no result and the caller writes
// the editor's own layout.
class LayoutKeeper
{
public:
    LayoutKeeper() = delete;

    static std::optional<QStringList> apply(const QString& fileText, const QStringList& before,
                                            const QStringList& after,
                                            const QStringList& orderBound = {});

    // What the reader makes of a line: "#" and the comment's text, the words
    // joined by single spaces, or empty for a blank line.
    static QString meaning(const QString& line);
};
