#pragma once
// The dial-up service on Linux: NetworkManager on the system D-Bus. Its
// connection profiles of a dial-up kind are the phone-book entries
// (modem and mobile broadband "gsm" and "cdma", PPPoE "pppoe", Bluetooth
// dial-up "bluetooth" of type "dun"); dialling activates the profile, hanging
// up deactivates it, and the state changes of the activation are the state
// events. Ethernet, Wi-Fi and VPN profiles are never listed or touched.
#include "platform/DialUpBackend.h"

class QV_PLATFORM_API NetworkManagerDialUp : public DialUpBackend {
    Q_OBJECT
public:
    NetworkManagerDialUp();
    ~NetworkManagerDialUp() override;

    bool Available() override;
    QStringList Entries() override;
    QStringList ActiveEntries() override;
    bool EntryCredentials(const QString& entry, QString& userName, QString& password) override;
    void Activate(const QString& entry, const QString& userName, const QString& password) override;
    void Deactivate(const QString& entry) override;
};
