#pragma once
// The dial-up service behind the program's dial-up control: the phone book
// (the dial-up connection profiles), the connections that are up, bringing an
// entry up with a user name and password, taking it down, and the progress of
// a connection as state events. The program uses NetworkManager on the system
// bus; tests install a scripted service. Only dial-up kinds of connection
// (modem and mobile broadband, PPPoE, Bluetooth dial-up) are ever listed,
// brought up or taken down.
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/PlatformExport.h"

// The state numbers of the dial-up control's state event (progress states are 0 to 18).
namespace rasstate {
constexpr int OpenPort = 0;
constexpr int PortOpened = 1;
constexpr int ConnectDevice = 2;
constexpr int DeviceConnected = 3;
constexpr int Authenticate = 5;
constexpr int Authenticated = 14;
constexpr int Projected = 18;
constexpr int Connected = 8192;
constexpr int Disconnected = 8193;
} // namespace rasstate

// The error numbers of the state event (below 601: no error).
namespace raserror {
constexpr int None = 0;
constexpr int FirstError = 601;
constexpr int PortNotAvailable = 633;
constexpr int CannotFindPhonebookEntry = 623;
constexpr int Disconnection = 628;
constexpr int RemoteDisconnection = 629;
constexpr int HardwareFailure = 630;
constexpr int UserDisconnection = 631;
constexpr int Unknown = 635;
constexpr int RequestTimeout = 638;
constexpr int PasswordExpired = 648;
constexpr int NoDialinPermission = 649;
constexpr int ServerNotResponding = 650;
constexpr int FromDevice = 651;
constexpr int DeviceNotReady = 666;
constexpr int NoConnection = 668;
constexpr int LineBusy = 676;
constexpr int NoAnswer = 678;
constexpr int NoCarrier = 679;
constexpr int NoDialtone = 680;
constexpr int AuthenticationFailure = 691;
constexpr int PortOrDevice = 692;
constexpr int IpConfiguration = 716;
constexpr int PppTimeout = 718;
constexpr int PppRemoteTerminated = 719;
constexpr int PppNoResponse = 721;
constexpr int BadPhoneNumber = 749;
} // namespace raserror

class QV_PLATFORM_API DialUpBackend : public QObject {
    Q_OBJECT
public:
    ~DialUpBackend() override;

    // The service answers (NetworkManager is on the system bus). When it does
    // not, the program behaves as on a PC without the dial-up control.
    virtual bool Available() = 0;
    // The names of the phone-book entries.
    virtual QStringList Entries() = 0;
    // The names of the entries whose connection is up now.
    virtual QStringList ActiveEntries() = 0;
    // The stored user name and password of an entry; false when the entry is
    // unknown or its settings cannot be read.
    virtual bool EntryCredentials(const QString& entry, QString& userName, QString& password) = 0;
    // Starts bringing the entry up with the user name and password (which the
    // service gets as secrets, never in a log) and returns at once; progress,
    // failure and success arrive as StateChanged. An empty user name or
    // password leaves the entry's stored one in force.
    virtual void Activate(const QString& entry, const QString& userName, const QString& password) = 0;
    // Takes the entry's connection down (also while it is still coming up).
    virtual void Deactivate(const QString& entry) = 0;

Q_SIGNALS:
    // A state of an entry's connection, with an error number (0 for none);
    // numbers as the dial-up control's state event gives them.
    void StateChanged(const QString& entry, int state, int error);
};

// The service the program uses: the one a test installed, else NetworkManager.
QV_PLATFORM_API DialUpBackend& DialUpService();
// Tests install a scripted service; nullptr goes back to NetworkManager.
QV_PLATFORM_API void SetDialUpBackend(DialUpBackend* backend);
// The service a test installed (nullptr: NetworkManager).
QV_PLATFORM_API DialUpBackend* InstalledDialUpBackend();
