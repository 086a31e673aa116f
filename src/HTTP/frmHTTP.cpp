#include "HTTP/frmHTTP.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "common/AppendTerminal.h"
#include "common/SocketErrorText.h"
#include "common/TextBox.h"
#include "common/ui/WindowServices.h"
#include "common/ui/frmTerminal.h"

frmHTTP::frmHTTP(QObject* parent) : QObject(parent)
{
    CIHTTP1 = new HttpTransport(this);
    connect(CIHTTP1, &HttpTransport::Connected, this, &frmHTTP::onConnected);
    connect(CIHTTP1, &HttpTransport::Error, this, &frmHTTP::onError);
    connect(CIHTTP1, &HttpTransport::SocketClosed, this, &frmHTTP::onSocketClosed);
    connect(CIHTTP1, &HttpTransport::ConnectionClosed, this, &frmHTTP::onConnectionClosed);
    connect(CIHTTP1, &HttpTransport::FileClosed, this, &frmHTTP::onFileClosed);
    connect(CIHTTP1, &HttpTransport::DataArrival, this, &frmHTTP::onDataArrival);
    connect(CIHTTP1, &HttpTransport::PacketSent, this, [this] {
        // The request is out: time to write what the last answer left.
        writePendingTraffic();
        traffic(QStringLiteral("HTTP Packet Sent...\r\n"));
    });
    connect(CIHTTP1, &HttpTransport::StateChange, this,
            [this](int n) { traffic(QStringLiteral("HTTP Event state:%1\r\n").arg(n)); });
}

frmHTTP::~frmHTTP()
{
    writePendingTraffic();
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
// How long traffic waits for the next request to go out before it is written.
constexpr int kPendingTrafficMs = 20;

// The traffic window whose view waits for its text.
QPointer<frmTerminal> g_pendingView;

// Gives the window's view its text again: the view no longer waits.
void reattachView(frmTerminal* f)
{
    f->view().attach(f->Term);
    if (g_pendingView == f) g_pendingView = nullptr;
}

// Puts the text back into a hidden traffic window's view when it is shown.
class AttachViewOnShow : public QObject {
public:
    explicit AttachViewOnShow(frmTerminal* f) : QObject(f), m_window(f) { f->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            reattachView(m_window);
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    frmTerminal* m_window;
};

// Every line goes into the traffic window's text at once; its view is redrawn
// at most every 50 ms while the window is shown, and only when it is shown
// while it is hidden (as it usually is), so that a busy run of requests does
// not spend its time laying out text nobody sees.
void deferViewRefresh(frmTerminal* f)
{
    if (g_pendingView == f) return;
    if (g_pendingView) reattachView(g_pendingView);
    g_pendingView = f;
    f->view().attach(nullptr);
    if (!f->isVisible()) {
        new AttachViewOnShow(f);
        return;
    }
    QTimer::singleShot(50, f, [f] { reattachView(f); });
}
} // namespace

TextBox* frmHTTP::trafficBox()
{
    // The traffic window is a widget: without a widget application (a
    // console program) the lines have nowhere to go.
    if (!HaveWidgets()) return nullptr;
    frmTerminal* f = LoadTerminal();
    deferViewRefresh(f);
    return &f->box();
}

void frmHTTP::traffic(const QString& line)
{
    if (!m_pending.empty()) {
        m_pending.push_back({line, false});
        return;
    }
    if (TextBox* box = trafficBox()) showdata(*box, line);
}

void frmHTTP::writePendingTraffic()
{
    if (m_pending.empty()) return;
    std::vector<PendingTraffic> pending;
    pending.swap(m_pending);
    if (m_pendingTimer) m_pendingTimer->stop();
    TextBox* box = trafficBox();
    if (!box) return;
    for (const PendingTraffic& t : pending) {
        if (t.piece) EchoTerminal(*box, t.text);
        else showdata(*box, t.text);
    }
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
    m_pending.push_back({data, true});
    if (!m_pendingTimer) {
        m_pendingTimer = new QTimer(this);
        m_pendingTimer->setSingleShot(true);
        connect(m_pendingTimer, &QTimer::timeout, this, &frmHTTP::writePendingTraffic);
    }
    if (!m_pendingTimer->isActive()) m_pendingTimer->start(kPendingTrafficMs);
}
