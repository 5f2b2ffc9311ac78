#pragma once

#include "logiccontroller.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

// Parses text the way the controller parses a configuration file for an
// editor with the given order-bound directives.
inline PlainConfMap parseConf(const QByteArray& text, const QStringList& orderBound = {})
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(text);
    file.close();
    return LogicController::readPlainConfFile(file.fileName(), nullptr, orderBound);
}

// The text the controller writes for the given lines.
inline QByteArray confText(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    return text;
}

// A named child of a form; null when missing.
template <class T> T* child(QObject* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// A small icon theme holding the named icons, so that the editors' theme
// look-ups can be checked without a desktop theme.
class TestIconTheme
{
public:
    explicit TestIconTheme(const QStringList& names)
    {
        const QString theme = dir.filePath(QStringLiteral("test"));
        QDir().mkpath(theme + QStringLiteral("/16x16/apps"));
        QFile index(theme + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=test\nDirectories=16x16/apps\n\n"
                        "[16x16/apps]\nSize=16\n");
        index.close();
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        for (const QString& name : names)
            image.save(theme + QStringLiteral("/16x16/apps/") + name + QStringLiteral(".png"));
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName(QStringLiteral("test"));
    }

private:
    QTemporaryDir dir;
};
