#pragma once
// The dial-up service on Linux: NetworkManager on the system D-Bus. Its
// connection profiles of a dial-up kind are the phone-book entries (modem and
// mobile broadband "gsm" and "cdma", PPPoE "pppoe", Bluetooth dial-up
// "bluetooth" of type "dun"); dialling activates the profile, hanging up
// deactivates it, and the state changes of the activation and of its device
// are the state events, NetworkManager's reasons turned into the error numbers
// of the dial-up control. Ethernet, Wi-Fi, VPN and every other kind of profile
// are never listed, brought up or taken down.
//
// The password goes to NetworkManager only as a secret: the program registers
// a secret agent, which hands the password of the entry being dialled to
// NetworkManager when it asks for that entry's secrets, and to nobody else.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/DialUpBackend.h"

class QDBusPendingCallWatcher;

class QV_PLATFORM_API NetworkManagerDialUp : public DialUpBackend {
    Q_OBJECT
public:
    // NetworkManager on the system bus.
    NetworkManagerDialUp();
    // NetworkManager on another bus (tests run a private one).
    explicit NetworkManagerDialUp(const QDBusConnection& bus);
    ~NetworkManagerDialUp() override;

    bool Available() override;
    QStringList Entries() override;
    QStringList ActiveEntries() override;
    bool EntryCredentials(const QString& entry, QString& userName, QString& password) override;
    void Activate(const QString& entry, const QString& userName, const QString& password) override;
    void Deactivate(const QString& entry) override;

    // NetworkManager's numbers in the dial-up control's numbers.
    // A device state as a progress state (-1: none to report).
    static int StateOfDeviceState(uint deviceState);
    // The reason a device failed, or an activation ended, as an error number.
    static int ErrorOfDeviceReason(uint reason);
    static int ErrorOfActivationReason(uint reason);
    // A refused call (a D-Bus error name) as an error number.
    static int ErrorOfCallError(const QString& errorName);

    // A dial-up profile as NetworkManager keeps it.
    struct Profile {
        QString path;        // the settings object
        QString id;          // the name shown to the user: the phone-book entry
        QString setting;     // the setting that holds user name and password ("gsm", "cdma", "pppoe")
        QString userName;
    };

    class SecretAgent;

private Q_SLOTS:
    void onDeviceStateChanged(const QDBusMessage& signal);
    void onActiveStateChanged(const QDBusMessage& signal);

private:
    // The dial in progress or up.
    struct Dial {
        int serial = 0;        // which activation request is this dial's
        QString entry;
        QString profilePath;
        QString setting;
        QString password;      // handed to NetworkManager's secret request for this profile only
        QString activePath;    // the activation, once NetworkManager answered
        QStringList devices;
        int lastState = rasstate::OpenPort;
        bool connected = false;
        bool hungUp = false;   // hung up before NetworkManager answered the activation
    };

    // An activation of a dial-up profile.
    struct ActiveDialUp {
        QString path;
        QString id;
        uint state;
    };

    void init();
    QList<Profile> profiles();
    QList<ActiveDialUp> activeDialUps();
    bool findProfile(const QString& entry, Profile& found);
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {});
    QVariant property(const QString& path, const QString& interface, const QString& name);
    void registerAgent();
    void onActivated(QDBusPendingCallWatcher* watcher);
    void refreshDevices();
    void report(int state, int error);
    void endDial(int state, int error);
    void deactivatePath(const QString& activePath);

    QDBusConnection m_bus;
    std::unique_ptr<SecretAgent> m_agent;
    bool m_agentRegistered = false;
    std::unique_ptr<Dial> m_dial;
    int m_serial = 0;
};
