#include "HTTP/frmHTTP.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "common/AppendTerminal.h"
#include "common/SocketErrorText.h"
#include "common/TextBox.h"
#include "common/ui/frmTerminal.h"

QString FixLineEnds(const QString& text)
{
    const QChar cr(13), lf(10);
    QString r;
    r.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        r += text.at(i);
        if (text.at(i) == cr && (i + 1 >= text.size() || text.at(i + 1) != lf)) r += lf;
    }
    if (r.startsWith(lf)) r.prepend(cr);
    QString out;
    out.reserve(r.size() + 16);
    for (int i = 0; i < r.size(); ++i) {
        if (r.at(i) == lf && i >= 2 && r.at(i - 1) != cr) out += cr;
        out += r.at(i);
    }
    return out;
}

frmHTTP::frmHTTP(QObject* parent) : QObject(parent)
{
    CIHTTP1 = new HttpTransport(this);
    connect(CIHTTP1, &HttpTransport::Connected, this, &frmHTTP::onConnected);
    connect(CIHTTP1, &HttpTransport::Error, this, &frmHTTP::onError);
    connect(CIHTTP1, &HttpTransport::SocketClosed, this, &frmHTTP::onSocketClosed);
    connect(CIHTTP1, &HttpTransport::ConnectionClosed, this, &frmHTTP::onConnectionClosed);
    connect(CIHTTP1, &HttpTransport::FileClosed, this, &frmHTTP::onFileClosed);
    connect(CIHTTP1, &HttpTransport::DataArrival, this, &frmHTTP::onDataArrival);
    connect(CIHTTP1, &HttpTransport::PacketSent, this, [this] { traffic(QStringLiteral("HTTP Packet Sent...\r\n")); });
    connect(CIHTTP1, &HttpTransport::StateChange, this,
            [this](int n) { traffic(QStringLiteral("HTTP Event state:%1\r\n").arg(n)); });
}

frmHTTP::~frmHTTP()
{
    // Ends the transport and any connection without further events.
    CIHTTP1->disconnect(this);
    CIHTTP1->Close();
}

bool frmHTTP::SocketClosed()
{
    m_serverConnection = false;
    return m_socketClosed;
}

void frmHTTP::showdata(TextBox& box, const QString& data)
{
    QString text = data;
    AppendTerminal(box, text);
}

namespace {
// Every line goes into the traffic window's text at once; its view is redrawn
// at most every 50 ms, so that a busy run of requests does not spend its time
// laying out text in a window that is usually hidden.
void deferViewRefresh(frmTerminal* f)
{
    static QPointer<frmTerminal> pending;
    if (pending == f) return;
    if (pending) pending->view().attach(pending->Term);
    pending = f;
    f->view().attach(nullptr);
    QTimer::singleShot(50, f, [f] {
        f->view().attach(f->Term);
        pending = nullptr;
    });
}
} // namespace

void frmHTTP::traffic(const QString& line)
{
    // The traffic window is a widget: without a widget application (a
    // console program) the lines have nowhere to go.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    frmTerminal* f = LoadTerminal();
    deferViewRefresh(f);
    showdata(f->box(), line);
}

void frmHTTP::onConnected()
{
    m_serverConnection = true;
    traffic(QStringLiteral("HTTP Server Connected...\r\n"));
    m_socketClosed = false;
    m_data.clear();
}

void frmHTTP::onError(int code)
{
    QString name;
    const QString text = WinsockErrorText(code, &name);
    const QString line = QStringLiteral("HTTP Winsock Error %1, %2: %3").arg(code).arg(name, text);
    traffic(line + "\r\n");
    Q_EMIT WSError(line);
    m_winsockError = true;
    if (code == -10000) {
        CIHTTP1->Close();
        m_winsockError = false;
    }
}

void frmHTTP::onSocketClosed()
{
    m_socketClosed = true;
    traffic(QStringLiteral("HTTP Socket Closed...\r\n"));
}

void frmHTTP::onConnectionClosed()
{
    m_serverConnection = false;
    traffic(QStringLiteral("HTTP Server Connection Closed...\r\n"));
}

void frmHTTP::onFileClosed()
{
    m_fileClosed = true;
    traffic(QStringLiteral("HTTP File Closed...\r\n"));
}

void frmHTTP::onDataArrival(const QString& data, int)
{
    m_data += data;
    if (CIHTTP1->Echo()) traffic(FixLineEnds(data) + "\r\n");
}
