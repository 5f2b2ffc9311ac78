#include "sntpresponder.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// fake-ntp-server [PORT]: an SNTP server on 127.0.0.1 for the sandbox. Port 0
// (the default) lets the system choose; "ready <port>" on standard output
// tells the starter where it listens. It goes silent while
// $VORN_FAKE_STATE/ntp/silent exists.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    bool ok = arguments.size() <= 1;
    const uint port = arguments.isEmpty() ? 0 : arguments.first().toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "usage: fake-ntp-server [PORT]\n");
        return 2;
    }
    const QString state = qEnvironmentVariable("VORN_FAKE_STATE");
    SntpResponder responder(state.isEmpty() ? QString() : state + QStringLiteral("/ntp/silent"));
    if (!responder.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "fake-ntp-server: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("ready %u\n", static_cast<unsigned>(responder.port()));
    std::fflush(stdout);
    return app.exec();
}
