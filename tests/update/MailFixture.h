#pragma once
// Shared set-up of the mail tests: start-up values, the windowless progress
// window, an empty activity box and traffic window, and readers for both.
#include <QStringList>
#include <gtest/gtest.h>

#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "common/ui/frmTerminal.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/Wait.h"
#include "support/ActivityLines.h"
#include "support/MailPeers.h"
#include "support/StartupState.h"
#include "update/POP.h"
#include "update/ProgressWindow.h"
#include "update/RAS.h"

class MailTest : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        LoadRasStateNames();
        LoadRasErrorNames();
        g_bGetMail = true;
        g_bShowStatus = false;
        g_lMailSize = 20;
        SetStatusWindow(nullptr);
        HeadlessStatusWindow().Unload();
        HeadlessStatusWindow().ClearHistory();
        StatusBox().setText(QString());
        LoadTerminal()->box().setText(QString());
        // Real servers get the controls' full time to answer (a loaded machine
        // can be slow); no test here waits for a time-out to pass.
        SetTimeScale(1.0);
    }
    void TearDown() override
    {
        SetTimeScale(1.0);
        StartupState::TearDown();
    }

    // Points the mailbox settings at the test program's Dovecot, its mailbox emptied.
    static testenv::DovecotPeer& UseDovecot()
    {
        testenv::DovecotPeer& dovecot = testenv::SharedDovecot();
        dovecot.clear();
        g_sPOPServer = "127.0.0.1";
        g_iPOPPort = dovecot.port();
        g_sPOPUserName = dovecot.user();
        g_sPOPPassword = dovecot.password();
        return dovecot;
    }

    // The activity lines written so far (without their date and time).
    static QStringList ActivityLines() { return testenv::ActivityLines(); }
    // The traffic window's text.
    static QString Traffic() { return LoadTerminal()->box().text(); }
    static QStringList TrafficLines() { return Traffic().split("\r\n", Qt::SkipEmptyParts); }
    // The progress window's step texts, in order.
    static QStringList Steps() { return HeadlessStatusWindow().History(); }

    static const MailMessage& Row(int n) { return g_MailMessages[static_cast<size_t>(n)]; }
};
