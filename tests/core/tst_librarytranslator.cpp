/*
 * Tests LibraryTranslator::installFrom with a real compiled translation. initTestCase builds a .qm
 * file with lrelease from a one-message .ts file, named for the system's first UI language. Each
 * test compares the application's direct translator children with those present at start, and
 * cleanup deletes any that were added. The cases cover an install from the application thread, a
 * directory without a matching file, and a call from a worker thread, where the translator must
 * appear later on the application thread.
 */
#include "librarytranslator.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QtTest>

namespace {
QList<QTranslator*> appTranslators()
{
    // Only direct children are counted; the tests expect an installed translator to show up here
    // as a child of the application object.
    return QCoreApplication::instance()->findChildren<QTranslator*>(QString(),
                                                                    Qt::FindDirectChildrenOnly);
}

QString translated()
{
    // The context and source text match the message in the generated .ts file, so the result shows
    // whether that translation is active.
    return QCoreApplication::translate("LibraryTranslatorTest", "Start utility");
}
} // namespace

class TestLibraryTranslator : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir withTranslation;
    QTemporaryDir empty;
    QList<QTranslator*> atStart;

    // Removes what a test installed; a deleted translator uninstalls itself.
    void dropInstalled()
    {
        // Deleting only what atStart did not hold restores the starting set for the next test.
        for (QTranslator* t : appTranslators()) {
            if (!atStart.contains(t))
                delete t;
        }
    }

private slots:
    void initTestCase()
    {
        const QString lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"));
        // Without lrelease no .qm file can be made, so the whole test case is skipped.
        if (lrelease.isEmpty())
            QSKIP("lrelease is needed to make a translation");
        QFile ts(withTranslation.filePath(QStringLiteral("libvornadmintime.ts")));
        QVERIFY(ts.open(QIODevice::WriteOnly));
        ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                 "<TS version=\"2.1\"><context><name>LibraryTranslatorTest</name>"
                 "<message><source>Start utility</source>"
                 "<translation>Dienstprogramm starten</translation></message>"
                 "</context></TS>\n");
        ts.close();
        // Named for the system's language, as an installed translation is.
        const QString language = QLocale::system().uiLanguages().value(0).replace('-', '_');
        // A first UI language of "de-DE", for example, becomes "de_DE", giving
        // libvornadmintime_de_DE.qm.
        const QString qm =
            withTranslation.filePath(QStringLiteral("libvornadmintime_%1.qm").arg(language));
        // QProcess::execute returns lrelease's exit code; 0 means the .qm file was written.
        QCOMPARE(QProcess::execute(lrelease, {QStringLiteral("-silent"), ts.fileName(),
                                              QStringLiteral("-qm"), qm}),
                 0);
        // Taken after setup, so later comparisons count only what a test adds.
        atStart = appTranslators();
    }

    void cleanup() { dropInstalled(); }

    void installsOnTheApplicationThread()
    {
        LibraryTranslator::installFrom(withTranslation.path());
        QCOMPARE(appTranslators().size(), atStart.size() + 1);
        QCOMPARE(translated(), QStringLiteral("Dienstprogramm starten"));
    }

    void missingTranslationLeavesNothing()
    {
        LibraryTranslator::installFrom(empty.path());
        QCOMPARE(appTranslators(), atStart);
        QCOMPARE(translated(), QStringLiteral("Start utility"));
    }

    void otherThreadDefersToTheApplicationThread()
    {
        const QString dir = withTranslation.path();
        QThread* worker = QThread::create([dir]() { LibraryTranslator::installFrom(dir); });
        worker->start();
        // wait gives up after 10 seconds and returns false, which fails the test instead of
        // hanging it.
        QVERIFY(worker->wait(10000));
        delete worker;
        // Nothing is created on the worker, whose objects would outlive their thread.
        QCOMPARE(appTranslators(), atStart);
        // QTRY_COMPARE runs the event loop, so the deferred install can run on this thread before
        // the count is checked again.
        QTRY_COMPARE(appTranslators().size(), atStart.size() + 1);
        QCOMPARE(translated(), QStringLiteral("Dienstprogramm starten"));
    }
};

QTEST_GUILESS_MAIN(TestLibraryTranslator)
#include "tst_librarytranslator.moc"
