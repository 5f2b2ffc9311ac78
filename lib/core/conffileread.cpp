/*
 * Reads a whole file as editable text. It records the digest of the bytes even when the text is
 * then refused for holding a NUL or invalid UTF-8.
 */
#include "conffileread.h"

#include <helperinterface.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>

ConfFileRead ConfFileRead::read(const QString& path)
{
    ConfFileRead result;
    QFile file(path);
    // An absent file keeps empty text and no error, with the helper's absent-file digest.
    if (!file.exists()) {
        result.digest = QLatin1String(VornAdmin::Helper::DigestAbsent);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.digest = VornAdmin::Helper::contentDigest(bytes);
    if (bytes.contains('\0')) {
        result.error = QCoreApplication::translate("ConfFileRead", "It contains a NUL character.");
        return result;
    }
    QTextCodec::ConverterState state;
    result.text =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // Any undecodable byte discards the whole text rather than keeping a partial decoding.
    if (state.invalidChars != 0) {
        result.text.clear();
        result.error = QCoreApplication::translate("ConfFileRead", "It is not valid UTF-8 text.");
    }
    return result;
}
