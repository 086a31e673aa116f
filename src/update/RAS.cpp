/*
 * Brings up the dial-up link before a network step, drops it afterwards, and turns the dial-up
 * control's state events into text. RASDial reuses the configured entry when it is already open;
 * otherwise DialOnce starts a dial and waits. The wait ends when OnRasDialState sets
 * g_bRASConnected or g_bRASDialFailed, when a cancel arrives or when the time-out passes, and a
 * failed attempt is hung up before the pause and the next try. RasStateText reads the two name
 * tables, which stay empty until LoadRasStateNames and LoadRasErrorNames have run. A RuntimeError
 * numbered CIRAS::kControlMissing, from dialling or from hanging up, calls
 * SwitchToDirectConnection.
 */
#include "update/RAS.h"

#include "common/AppendTerminal.h"
#include "common/CLogFile.h"
#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"
#include "platform/DialUpBackend.h"
#include "platform/Wait.h"
#include "update/COMM.h"
#include "update/ProgressWindow.h"

// Set to -1 by a Connected event or when RASDial finds the entry already open. DialOnce clears it
// before each dial, and any state event other than Connected, Device Connected or Authenticated
// clears it again.
qint16 g_bRASConnected = 0;
// Only an error event sets this flag; every state event clears it first, and DialOnce clears it
// before dialling.
qint16 g_bRASDialFailed = 0;
// Both tables hold empty strings until the Load functions fill them, and RestoreRasStartupValues
// empties them again.
std::array<QString, kRasStateNameRows> g_sRasStateNames;
std::array<QString, kRasErrorNameRows> g_sRasErrorNames;

namespace {

constexpr qint16 kDirectConnection = 1;

// Called before each attempt, so the progress window appears whenever g_bShowStatus is set.
void ShowStatusWindowWhenAsked()
{
    if (g_bShowStatus) StatusWindow().Show();
}

// One attempt: clears the flags, dials and waits for the outcome.
void DialOnce(CIRAS& ras)
{
    // Cleared so that a connected flag left by an earlier dial cannot end this attempt's wait at
    // once.
    g_bRASConnected = 0;
    ras.setEntryName(g_sRASEntry);
    ras.setPassword(g_sRASPassword);
    ras.setUserName(g_sRASUserName);
    const QString connecting = QStringLiteral("Connecting to ") + ras.EntryName();
    ShowRasStatus(connecting);
    AddStatusLine(connecting);
    // Each attempt waits for its own outcome, not for the previous attempt's error.
    g_bRASDialFailed = 0;
    ras.Dial();
    DoEventsWait(0);
    // The deadline is g_iRASTimeout, scaled by ScaledMs, from now. If none of the three flags is
    // set before it passes, g_bRASConnected stays 0 and RASDial counts the attempt as failed.
    const qint64 deadline = MonotonicMs() + ScaledMs(g_iRASTimeout);
    WaitUntil(deadline, [] { return g_bRASDialFailed || g_bCancelRequested || g_bRASConnected; });
}

void LogToFile(const QString& text)
{
    if (g_LogFile) g_LogFile->LogMessage(text);
}

} // namespace

// With kRasDialAttempts 4, attempts 0 to 3 are made, with a 30-second pause after each of the
// first three failures, before the function gives up.
bool RASDial(CIRAS& ras)
{
    try {
        // On a direct connection nothing is dialled and open connections are not checked, so the
        // result is always true.
        if (g_iConnectionType == kDirectConnection) {
            ShowStatusWindowWhenAsked();
            ShowRasStatus(QStringLiteral("Connecting"));
            return true;
        }
        // The loop ends only through a return: connected, cancelled, or the last attempt failed.
        for (int attempt = 0;; ++attempt) {
            ShowStatusWindowWhenAsked();
            // Only the configured entry is reused: another dial-up connection that
            // happens to be up is not the one the settings ask for.
            QStringList open;
            // Open connections are read again on each attempt, so an entry that came up during the
            // pause is reused instead of dialled.
            ras.GetConnections(open);
            if (open.contains(g_sRASEntry)) {
                ShowRasStatus(QStringLiteral("Connected to ") + g_sRASEntry);
                g_bRASConnected = -1;
                return true;
            }
            DialOnce(ras);
            // Cancel is tested before the connected flag, so a cancel during the wait returns
            // false even if the link came up.
            if (g_bCancelRequested) return false;
            if (g_bRASConnected) return true;
            // Every failed or timed-out attempt is hung up before the next attempt or before
            // giving up.
            ras.HangUp();
            if (attempt == kRasDialAttempts - 1) {
                AddStatusLine(QStringLiteral("Unable to connect to the internet."));
                return false;
            }
            ShowRasStatus(QStringLiteral("...Retrying..."));
            DelaySeconds(kRasRetryPauseSeconds);
            // Checked again after the pause, so a cancel given during it ends the run without
            // another dial.
            if (g_bCancelRequested) return false;
        }
    } catch (const RuntimeError& e) {
        AddStatusLine(QStringLiteral("Error in RASDial:") + QString::number(e.number()));
        // Only this error number switches the connection type; any other error just returns false.
        if (e.number() == CIRAS::kControlMissing) SwitchToDirectConnection();
        return false;
    }
}

void RASHangup(CIRAS& ras)
{
    try {
        // On a direct connection nothing is hung up, but the progress window is still unloaded.
        if (g_iConnectionType != kDirectConnection) ras.HangUp();
        StatusWindow().Unload();
    } catch (const RuntimeError& e) {
        AddStatusLine(QStringLiteral("Error in RASHangup:") + QString::number(e.number()));
        // Also unloaded on the error path, so a failing hang-up still closes the progress window.
        StatusWindow().Unload();
        if (e.number() == CIRAS::kControlMissing) SwitchToDirectConnection();
    }
}

// An error number at or above raserror::FirstError decides the text, whatever the state. Inside
// the table it gives "Error: " and the row's name, e.g. "Error: ERROR_LINE_BUSY" for row 676. A
// state that matches no case and lies outside 0 to 25, such as 40, gives "State = 40".
QString RasStateText(int state, int error)
{
    if (error >= raserror::FirstError) {
        if (error < kRasErrorNameRows) return QStringLiteral("Error: ") + g_sRasErrorNames[static_cast<size_t>(error)];
        return QStringLiteral("Error: ") + QStringLiteral(" ") + QString::number(error);
    }
    if (state == rasstate::Connected) return QStringLiteral("Connected!");
    // The disconnected state has no row of its own; the table's row 24 names it.
    if (state == rasstate::Disconnected) return g_sRasStateNames[24];
    if (state >= 0 && state < kRasStateNameRows) return g_sRasStateNames[static_cast<size_t>(state)];
    return QStringLiteral("State = ") + QString::number(state);
}

void OnRasDialState(int state, int error)
{
    // Every event clears the failed flag first, so a later event without an error undoes an
    // earlier failure; only the error branch below sets it again.
    g_bRASDialFailed = 0;
    const QString text = RasStateText(state, error);
    if (error < raserror::FirstError) {
        if (state == rasstate::Connected) {
            g_bRASConnected = -1;
            ShowRasStatus(text);
        } else if (state == rasstate::Disconnected) {
            ShowRasStatus(text);
            g_bRASConnected = 0;
            DelaySeconds(2);
        } else if (state == rasstate::DeviceConnected || state == rasstate::Authenticated) {
            ShowRasStatus(text);
        } else {
            g_bRASConnected = 0;
        }
        // Every event without an error reaches the traffic window and the log, whichever branch
        // ran above.
        AppendTerminal(text + QStringLiteral("\r\n"));
        LogToFile(text);
        return;
    }
    // Error events also add an activity line, which events without an error do not.
    AddStatusLine(text);
    AppendTerminal(text + QStringLiteral("\r\n"));
    LogToFile(text);
    try {
        // Hangs up through the frmRas control. A failure is ignored, so both flags below are still
        // set.
        LoadRas()->CIRAS1.HangUp();
    } catch (const RuntimeError&) {
        // Skipped like every failing statement of the event.
    }
    g_bRASConnected = 0;
    // Setting the flag ends DialOnce's wait, and RASDial then hangs up and either retries or gives
    // up.
    g_bRASDialFailed = -1;
}

void ShowRasStatus(const QString& text)
{
    SetCommStatus(text);
}

void LoadRasStateNames()
{
    // Indexed by state number. The 26th entry is empty, and the count matches kRasStateNameRows,
    // so the loop below reads every entry.
    static const char* const kNames[kRasStateNameRows] = {
        "OpenPort",        "PortOpened",        "ConnectDevice",     "Device Connected",   "AllDevicesConnected",
        "Authenticate",    "AuthNotify",        "AuthRetry",         "AuthCallback",       "AuthChangePassword",
        "AuthProject",     "AuthLinkSpeed",     "AuthAck",           "ReAuthenticate",     "Authenticated",
        "PrepareForCallback", "WaitForModemReset", "WaitForCallback", "Projected",         "Interactive",
        "RetryAuthentication", "CallbackSetByCaller", "PasswordExpired", "Connected",      "Disconnected",
        ""};
    for (int i = 0; i < kRasStateNameRows; ++i) g_sRasStateNames[static_cast<size_t>(i)] = QLatin1String(kNames[i]);
}

void LoadRasErrorNames()
{
    // Rows 601 to 750; 663 and 727 have no name.
    static const char* const kNames[] = {
        "ERROR_INVALID_PORT_HANDLE", "ERROR_PORT_ALREADY_OPEN", "ERROR_BUFFER_TOO_SMALL",
        "ERROR_WRONG_INFO_SPECIFIED", "ERROR_CANNOT_SET_PORT_INFO", "ERROR_PORT_NOT_CONNECTED",
        "ERROR_EVENT_INVALID", "ERROR_DEVICE_DOES_NOT_EXIST", "ERROR_DEVICETYPE_DOES_NOT_EXIST",
        "ERROR_BUFFER_INVALID", "ERROR_ROUTE_NOT_AVAILABLE", "ERROR_ROUTE_NOT_ALLOCATED",
        "ERROR_INVALID_COMPRESSION_SPECIFIED", "ERROR_OUT_OF_BUFFERS", "ERROR_PORT_NOT_FOUND",
        "ERROR_ASYNC_REQUEST_PENDING", "ERROR_ALREADY_DISCONNECTING", "ERROR_PORT_NOT_OPEN",
        "ERROR_PORT_DISCONNECTED", "ERROR_NO_ENDPOINTS", "ERROR_CANNOT_OPEN_PHONEBOOK",
        "ERROR_CANNOT_LOAD_PHONEBOOK", "ERROR_CANNOT_FIND_PHONEBOOK_ENTRY", "ERROR_CANNOT_WRITE_PHONEBOOK",
        "ERROR_CORRUPT_PHONEBOOK", "ERROR_CANNOT_LOAD_STRING", "ERROR_KEY_NOT_FOUND",
        "ERROR_DISCONNECTION", "ERROR_REMOTE_DISCONNECTION", "ERROR_HARDWARE_FAILURE",
        "ERROR_USER_DISCONNECTION", "ERROR_INVALID_SIZE", "ERROR_PORT_NOT_AVAILABLE",
        "ERROR_CANNOT_PROJECT_CLIENT", "ERROR_UNKNOWN", "ERROR_WRONG_DEVICE_ATTACHED",
        "ERROR_BAD_STRING", "ERROR_REQUEST_TIMEOUT", "ERROR_CANNOT_GET_LANA",
        "ERROR_NETBIOS_ERROR", "ERROR_SERVER_OUT_OF_RESOURCES", "ERROR_NAME_EXISTS_ON_NET",
        "ERROR_SERVER_GENERAL_NET_FAILURE", "WARNING_MSG_ALIAS_NOT_ADDED", "ERROR_AUTH_INTERNAL",
        "ERROR_RESTRICTED_LOGON_HOURS", "ERROR_ACCT_DISABLED", "ERROR_PASSWD_EXPIRED",
        "ERROR_NO_DIALIN_PERMISSION", "ERROR_SERVER_NOT_RESPONDING", "ERROR_FROM_DEVICE",
        "ERROR_UNRECOGNIZED_RESPONSE", "ERROR_MACRO_NOT_FOUND", "ERROR_MACRO_NOT_DEFINED",
        "ERROR_MESSAGE_MACRO_NOT_FOUND", "ERROR_DEFAULTOFF_MACRO_NOT_FOUND", "ERROR_FILE_COULD_NOT_BE_OPENED",
        "ERROR_DEVICENAME_TOO_LONG", "ERROR_DEVICENAME_NOT_FOUND", "ERROR_NO_RESPONSES",
        "ERROR_NO_COMMAND_FOUND", "ERROR_WRONG_KEY_SPECIFIED", "",
        "ERROR_ALLOCATING_MEMORY", "ERROR_PORT_NOT_CONFIGURED", "ERROR_DEVICE_NOT_READY",
        "ERROR_READING_INI_FILE", "ERROR_NO_CONNECTION", "ERROR_BAD_USAGE_IN_INI_FILE",
        "ERROR_READING_SECTIONNAME", "ERROR_READING_DEVICETYPE", "ERROR_READING_DEVICENAME",
        "ERROR_READING_USAGE", "ERROR_READING_MAXCONNECTBPS", "ERROR_READING_MAXCARRIERBPS",
        "ERROR_LINE_BUSY", "ERROR_VOICE_ANSWER", "ERROR_NO_ANSWER",
        "ERROR_NO_CARRIER", "ERROR_NO_DIALTONE", "ERROR_IN_COMMAND",
        "ERROR_WRITING_SECTIONNAME", "ERROR_WRITING_DEVICETYPE", "ERROR_WRITING_DEVICENAME",
        "ERROR_WRITING_MAXCONNECTBPS", "ERROR_WRITING_MAXCARRIERBPS", "ERROR_WRITING_USAGE",
        "ERROR_WRITING_DEFAULTOFF", "ERROR_READING_DEFAULTOFF", "ERROR_EMPTY_INI_FILE",
        "ERROR_AUTHENTICATION_FAILURE", "ERROR_PORT_OR_DEVICE", "ERROR_NOT_BINARY_MACRO",
        "ERROR_DCB_NOT_FOUND", "ERROR_STATE_MACHINES_NOT_STARTED", "ERROR_STATE_MACHINES_ALREADY_STARTED",
        "ERROR_PARTIAL_RESPONSE_LOOPING", "ERROR_UNKNOWN_RESPONSE_KEY", "ERROR_RECV_BUF_FULL",
        "ERROR_CMD_TOO_LONG", "ERROR_UNSUPPORTED_BPS", "ERROR_UNEXPECTED_RESPONSE",
        "ERROR_INTERACTIVE_MODE", "ERROR_BAD_CALLBACK_NUMBER", "ERROR_INVALID_AUTH_STATE",
        "ERROR_WRITING_INITBPS", "ERROR_X25_DIAGNOSTIC", "ERROR_ACCT_EXPIRED",
        "ERROR_CHANGING_PASSWORD", "ERROR_OVERRUN", "ERROR_RASMAN_CANNOT_INITIALIZE",
        "ERROR_BIPLEX_PORT_NOT_AVAILABLE", "ERROR_NO_ACTIVE_ISDN_LINES", "ERROR_NO_ISDN_CHANNELS_AVAILABLE",
        "ERROR_TOO_MANY_LINE_ERRORS", "ERROR_IP_CONFIGURATION", "ERROR_NO_IP_ADDRESSES",
        "ERROR_PPP_TIMEOUT", "ERROR_PPP_REMOTE_TERMINATED", "ERROR_PPP_NO_PROTOCOLS_CONFIGURED",
        "ERROR_PPP_NO_RESPONSE", "ERROR_PPP_INVALID_PACKET", "ERROR_PHONE_NUMBER_TOO_LONG",
        "ERROR_IPXCP_NO_DIALOUT_CONFIGURED", "ERROR_IPXCP_NO_DIALIN_CONFIGURED", "ERROR_IPXCP_DIALOUT_ALREADY_ACTIVE",
        "", "ERROR_NO_IP_RAS_ADAPTER", "ERROR_SLIP_REQUIRES_IP",
        "ERROR_PROJECTION_NOT_COMPLETE", "ERROR_PROTOCOL_NOT_CONFIGURED", "ERROR_PPP_NOT_CONVERGING",
        "ERROR_PPP_CP_REJECTED", "ERROR_PPP_LCP_TERMINATED", "ERROR_PPP_REQUIRED_ADDRESS_REJECTED",
        "ERROR_PPP_NCP_TERMINATED", "ERROR_PPP_LOOPBACK_DETECTED", "ERROR_PPP_NO_ADDRESS_ASSIGNED",
        "ERROR_CANNOT_USE_LOGON_CREDENTIALS", "ERROR_TAPI_CONFIGURATION", "ERROR_NO_LOCAL_ENCRYPTION",
        "ERROR_NO_REMOTE_ENCRYPTION", "ERROR_REMOTE_REQUIRES_ENCRYPTION", "ERROR_IPXCP_NET_NUMBER_CONFLICT",
        "ERROR_INVALID_SMM", "ERROR_SMM_UNINITIALIZED", "ERROR_NO_MAC_FOR_PORT",
        "ERROR_SMM_TIMEOUT", "ERROR_BAD_PHONE_NUMBER", "ERROR_WRONG_MODULE"};
    // Ties the list to the 150 rows from 601 to 750. Adding or dropping a name fails to compile
    // instead of shifting every later row.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == 150, "rows 601 to 750");
    // Cleared first, so every row except 0, 600 and 601 to 750 stays empty.
    for (QString& name : g_sRasErrorNames) name.clear();
    g_sRasErrorNames[0] = QStringLiteral("SUCCESS");
    g_sRasErrorNames[600] = QStringLiteral("PENDING");
    // Entry i goes to row 601 + i, e.g. kNames[75] lands in row 676.
    for (int i = 0; i < 150; ++i) g_sRasErrorNames[static_cast<size_t>(601 + i)] = QLatin1String(kNames[i]);
}

// After this call the tables stay empty until the two Load functions run again.
void RestoreRasStartupValues()
{
    g_bRASConnected = 0;
    g_bRASDialFailed = 0;
    for (QString& name : g_sRasStateNames) name.clear();
    for (QString& name : g_sRasErrorNames) name.clear();
}
