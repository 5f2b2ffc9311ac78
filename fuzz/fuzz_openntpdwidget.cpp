// Reads arbitrary text as /etc/openntpd/ntpd.conf and fills the OpenNTPD
// editor: every server and servers line with an address gives one name, in
// file order within each kind, servers first; the editor reports no change and
// has no file text.

#include "logiccontroller.h"
#include "openntpdwidget.h"

#include <QApplication>
#include <QDebug>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The first word of each line of one directive, in file order.
QStringList addresses(const PlainConfMap& conf, const QString& directive)
{
    QStringList names;
    for (auto it = conf.constFind(directive); it != conf.cend() && it.key() == directive; ++it) {
        if (!it.value().isEmpty())
            names << it.value().first();
    }
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed, like the ntpd editor's target: tearing it down from
    // exit handlers races Qt's own static clean-up.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        std::abort();

    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.flush();
    const PlainConfMap conf = LogicController::readPlainConfFile(file.fileName());

    OpenntpdWidget editor;
    int changes = 0;
    QObject::connect(&editor, &AbstractServiceClass::iAmChanged, [&changes] { ++changes; });
    editor.fillFromConf(conf);
    const QStringList expected =
        addresses(conf, QStringLiteral("server")) + addresses(conf, QStringLiteral("servers"));
    if (editor.getServerNames() != expected || !editor.getConfLines().isEmpty() || changes != 0) {
        qCritical() << "names" << editor.getServerNames() << "expected" << expected;
        std::abort();
    }
    return 0;
}
