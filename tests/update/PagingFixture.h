#pragma once
// Shared set-up of the modem and paging tests: start-up values, a paging line on
// port 2, the windowless progress window, and readers for the activity lines.
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/SerialComm.h"
#include "platform/Wait.h"
#include "support/ActivityLines.h"
#include "support/StartupState.h"
#include "update/COMM.h"
#include "update/PAGER.h"
#include "update/ProgressWindow.h"

// Presses Cancel (sets g_bCancelRequested) as soon as the step label starts with
// the given text, the way a user watching the progress window would.
class CancelAtStep {
public:
    explicit CancelAtStep(const QString& step)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, step] {
            if (!m_at && HeadlessStatusWindow().StatusText().startsWith(step)) {
                g_bCancelRequested = true;
                m_at = MonotonicMs();
            }
        });
        m_timer.start(5);
    }
    // When Cancel was pressed (0: never).
    qint64 at() const { return m_at; }

private:
    QTimer m_timer;
    qint64 m_at = 0;
};

// The paging settings of the tests: pager 123 at 5551234, one attempt, the
// line on port 2 (where the fake modem is).
inline void UseTestPagingLine()
{
    g_sPagerID = "123";
    g_sPagerPhone = "5551234";
    g_sPagerSettings = "9600,E,7,1";
    g_iPagerMaxLength = 80;
    g_iRetries = 0;
    g_iRetryDelay = 1;
    g_iCommPort = 2;
}

class PagingTest : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        UseTestPagingLine();
        SetStatusWindow(nullptr);
        HeadlessStatusWindow().Unload();
        HeadlessStatusWindow().ClearHistory();
        StatusBox().setText(QString());
        SetTimeScale(0.02);
    }
    void TearDown() override
    {
        if (port.portOpen()) port.setPortOpen(false);
        SetTimeScale(1.0);
        StartupState::TearDown();
    }

    // The activity lines written so far (without their date and time).
    static QStringList ActivityLines() { return testenv::ActivityLines(); }
    static int Count(const QStringList& list, const QString& what) { return static_cast<int>(list.count(what)); }

    SerialComm port;
};
