/*
 * Runs the scripted fake modem as a python3 child and talks to it over its standard input and
 * output. The constructor reads the modem's first line, "PTY <device>", keeps the device and maps
 * the COM port setting to it; if the child does not start or that line never comes, the device
 * stays empty and no setting is written. lineFlowControl asks over the same pipe, and transcript
 * reads the file the modem fills with what the program sends.
 */
#include "support/FakeModem.h"

#include <QFile>
#include <QThread>

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

namespace testenv {

FakeModem::FakeModem(const QString& scriptJson, int port) : m_port(port)
{
    m_transcript = MakeTempDir() + "/transcript.bin";
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start("/usr/bin/python3", {PeersDir() + "/fake_modem.py", "--script", scriptJson, "--transcript",
                                         m_transcript});
    if (!m_process.waitForStarted(5000)) return;
    QByteArray line;
    while (!line.contains('\n') && m_process.waitForReadyRead(5000)) line += m_process.readAll();
    if (!line.startsWith("PTY ")) return;
    m_device = QString::fromLocal8Bit(line.mid(4).trimmed());
    SaveSetting(AppTitle(), "Settings", QStringLiteral("COM%1").arg(m_port), m_device);
}

FakeModem::~FakeModem()
{
    DeleteSetting(AppTitle(), "Settings", QStringLiteral("COM%1").arg(m_port));
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();  // the modem ends when its input closes
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

int FakeModem::lineFlowControl()
{
    if (m_process.state() != QProcess::Running) return -1;
    // Drops output still pending so the next line read is the reply to this FLOW; "FLOW 2" gives
    // 2, anything else gives -1.
    m_process.readAll();
    m_process.write("FLOW\n");
    QByteArray reply;
    while (!reply.contains('\n') && m_process.waitForReadyRead(3000)) reply += m_process.readAll();
    if (!reply.startsWith("FLOW ")) return -1;
    bool ok = false;
    const int value = reply.mid(5).trimmed().toInt(&ok);
    return ok ? value : -1;
}

QByteArray FakeModem::transcript() const
{
    // The modem writes what it reads as it reads it: wait until nothing more comes.
    auto read = [this] {
        QFile f(m_transcript);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QByteArray last = read();
    // Reads every 60 ms until two reads match, for at most 20 rounds, about 1.2 s.
    for (int i = 0; i < 20; ++i) {
        QThread::msleep(60);
        const QByteArray now = read();
        if (now == last) break;
        last = now;
    }
    return last;
}

} // namespace testenv
