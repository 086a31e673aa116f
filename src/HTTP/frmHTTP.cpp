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
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    // First every CR without an LF after it gets one (a leading LF then a CR
    // in front) ...
    QString r(2 * n + 1, Qt::Uninitialized);
    QChar* w = r.data();
    for (qsizetype i = 0; i < n; ++i) {
        *w++ = in[i];
        if (in[i] == cr && (i + 1 >= n || in[i + 1] != lf)) *w++ = lf;
    }
    r.truncate(w - r.constData());
    if (r.startsWith(lf)) r.prepend(cr);
    // ... then every LF from the third character on without a CR before it.
    const qsizetype m = r.size();
    const QChar* p = r.constData();
    QString out(2 * m, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < m; ++i) {
        if (p[i] == lf && i >= 2 && p[i - 1] != cr) *o++ = cr;
        *o++ = p[i];
    }
    out.truncate(o - out.constData());
    return out;
}

namespace {
// How many characters raw character i of a received piece becomes in the
// traffic window, once FixLineEnds has made its line ends and AppendTerminal
// has written it (a piece without backspaces): a CR becomes CR LF; an LF
// becomes CR LF, except after a CR (the pair is one line end) and as the
// second character after anything but an LF (which FixLineEnds leaves alone
// and AppendTerminal drops).
inline int echoWidth(const QChar* d, qsizetype i)
{
    const char16_t c = d[i].unicode();
    if (c == 13) return 2;
    if (c != 10) return 1;
    if (i == 0) return 2;
    if (d[i - 1].unicode() == 13) return 0;
    if (i == 1 && d[0].unicode() != 10) return 0;
    return 2;
}
} // namespace

void frmHTTP::echoData(TextBox& box, const QString& data)
{
    // The same text as showdata(box, FixLineEnds(data) + CR LF), made in one
    // pass and only as far as it stays in the box: a page many times the
    // size of the transcript costs no more than its length to look at.
    if (data.contains(QChar(8))) {
        showdata(box, FixLineEnds(data) + QStringLiteral("\r\n"));
        return;
    }
    TrimTranscriptBefore(box);
    const QChar* d = data.constData();
    const qsizetype n = data.size();
    qsizetype total = 2; // the closing CR LF
    for (qsizetype i = 0; i < n; ++i) total += echoWidth(d, i);

    const qsizetype kept = box.length();
    const qsizetype cut = TranscriptOverflowCut(kept, total);
    const qsizetype skip = cut > kept ? cut - kept : 0; // leading characters of the new text that go
    QString out(total - skip, Qt::Uninitialized);
    QChar* w = out.data();
    qsizetype pos = 0;
    qsizetype i = 0;
    while (i < n && pos + echoWidth(d, i) <= skip) pos += echoWidth(d, i++);
    auto put = [&](QChar c) {
        if (pos++ >= skip) *w++ = c;
    };
    for (; i < n; ++i) {
        switch (echoWidth(d, i)) {
        case 0:
            break;
        case 1:
            put(d[i]);
            break;
        default:
            put(QChar(13));
            put(QChar(10));
            break;
        }
    }
    put(QChar(13));
    put(QChar(10));
    out.truncate(w - out.constData());

    if (cut == 0) box.append(out);
    else if (cut >= kept) box.setText(out);
    else box.setText(box.text().mid(cut) + out);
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

TextBox* frmHTTP::trafficBox()
{
    // The traffic window is a widget: without a widget application (a
    // console program) the lines have nowhere to go.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    frmTerminal* f = LoadTerminal();
    deferViewRefresh(f);
    return &f->box();
}

void frmHTTP::traffic(const QString& line)
{
    if (TextBox* box = trafficBox()) showdata(*box, line);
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
    m_data.append(data);
    if (!CIHTTP1->Echo()) return;
    if (TextBox* box = trafficBox()) echoData(*box, data);
}
