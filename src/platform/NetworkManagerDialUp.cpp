/*
 * Drives NetworkManager's dial-up profiles over D-Bus. Profiles are found by listing the Settings
 * connections and keeping those whose settings name a dial-up kind. Activate starts one
 * asynchronously and keeps the dial in m_dial, tagged with a serial so that a late answer to an
 * earlier dial is recognised. The device and active-connection StateChanged signals subscribed in
 * init are matched to the dial's active path and devices, then turned into StateChanged events
 * carrying the control's state and error numbers. When a password is given, a secret agent on the
 * bus hands it to NetworkManager during the dial.
 */
#include "platform/NetworkManagerDialUp.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVirtualObject>
#include <QMap>
#include <QMetaObject>
#include <QVariantMap>
#include <functional>

// A connection's settings: setting name -> property -> value (D-Bus a{sa{sv}}).
using NMSettingsMap = QMap<QString, QVariantMap>;
// Lets QVariant hold the map; init registers it so QtDBus can marshal it as a{sa{sv}}.
Q_DECLARE_METATYPE(NMSettingsMap)

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kAgentManagerPath = QStringLiteral("/org/freedesktop/NetworkManager/AgentManager");
const QString kAgentPath = QStringLiteral("/org/freedesktop/NetworkManager/SecretAgent");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString kConnectionInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kAgentManagerInterface = QStringLiteral("org.freedesktop.NetworkManager.AgentManager");
const QString kAgentInterface = QStringLiteral("org.freedesktop.NetworkManager.SecretAgent");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The name this program's agent registers under with the AgentManager.
const QString kAgentIdentifier = QStringLiteral("quorvane.dialup");

// The longest a question to NetworkManager may take: a hung bus must not hang the program.
constexpr int kCallTimeoutMs = 5000;
// Whether NetworkManager is there at all is asked when a document loads: answered quickly or not at all.
constexpr int kAskOwnerTimeoutMs = 3000;

// NetworkManager's device states.
enum : uint {
    kDeviceDisconnected = 30,
    kDevicePrepare = 40,
    kDeviceConfig = 50,
    kDeviceNeedAuth = 60,
    kDeviceIpConfig = 70,
    kDeviceIpCheck = 80,
    kDeviceActivated = 100,
    kDeviceDeactivating = 110,
    kDeviceFailed = 120,
};
// NetworkManager's activation states.
enum : uint { kActiveActivating = 1, kActiveActivated = 2, kActiveDeactivating = 3, kActiveDeactivated = 4 };
// Flags of a secret request: the secrets given before were wrong.
constexpr uint kRequestNew = 0x2;

// Why a device failed or an activation ended, in the dial-up control's error
// numbers. Rows of the device's reasons, then of the activation's.
enum class ReasonOf { Device, Activation };
// Maps one reason number, of a device or of an activation, to an error number.
struct ReasonRow {
    ReasonOf of;
    uint reason;
    int error;
};
// The same number means different things for the two kinds: reason 4 gives FromDevice for a device
// but Disconnection for an activation, hence the first column. A reason with no row gives
// raserror::Unknown.
constexpr ReasonRow kReasons[] = {
    // device
    {ReasonOf::Device, 4, raserror::FromDevice},                 // could not be readied for configuration
    {ReasonOf::Device, 5, raserror::IpConfiguration},            // no address could be had
    {ReasonOf::Device, 6, raserror::IpConfiguration},            // the address expired
    {ReasonOf::Device, 7, raserror::AuthenticationFailure},      // secrets needed but not given
    {ReasonOf::Device, 12, raserror::FromDevice},                // PPP did not start
    {ReasonOf::Device, 13, raserror::RemoteDisconnection},       // PPP disconnected
    {ReasonOf::Device, 14, raserror::PppTimeout},                // PPP failed
    {ReasonOf::Device, 15, raserror::IpConfiguration},           // DHCP did not start
    {ReasonOf::Device, 16, raserror::IpConfiguration},           // DHCP error
    {ReasonOf::Device, 17, raserror::IpConfiguration},           // DHCP failed
    {ReasonOf::Device, 23, raserror::LineBusy},                  // modem busy
    {ReasonOf::Device, 24, raserror::NoDialtone},                // no dial tone
    {ReasonOf::Device, 25, raserror::NoCarrier},                 // no carrier
    {ReasonOf::Device, 26, raserror::NoAnswer},                  // the dial timed out
    {ReasonOf::Device, 27, raserror::FromDevice},                // the dial failed
    {ReasonOf::Device, 28, raserror::DeviceNotReady},            // the modem could not be initialised
    {ReasonOf::Device, 29, raserror::FromDevice},                // the access point name was refused
    {ReasonOf::Device, 30, raserror::NoDialtone},                // not searching for a network
    {ReasonOf::Device, 31, raserror::AuthenticationFailure},     // network registration denied
    {ReasonOf::Device, 32, raserror::NoAnswer},                  // network registration timed out
    {ReasonOf::Device, 33, raserror::NoDialtone},                // network registration failed
    {ReasonOf::Device, 34, raserror::AuthenticationFailure},     // PIN check failed
    {ReasonOf::Device, 35, raserror::HardwareFailure},           // firmware missing
    {ReasonOf::Device, 36, raserror::PortNotAvailable},          // the device was removed
    {ReasonOf::Device, 37, raserror::Disconnection},             // the machine went to sleep
    {ReasonOf::Device, 38, raserror::CannotFindPhonebookEntry},  // the profile was removed
    {ReasonOf::Device, 39, raserror::UserDisconnection},         // the user took it down
    {ReasonOf::Device, 40, raserror::Disconnection},             // carrier lost
    {ReasonOf::Device, 43, raserror::PortNotAvailable},          // modem not found
    {ReasonOf::Device, 44, raserror::HardwareFailure},           // Bluetooth failed
    {ReasonOf::Device, 45, raserror::HardwareFailure},           // SIM card missing
    {ReasonOf::Device, 46, raserror::AuthenticationFailure},     // SIM PIN required
    {ReasonOf::Device, 47, raserror::AuthenticationFailure},     // SIM PUK required
    {ReasonOf::Device, 48, raserror::HardwareFailure},           // wrong SIM card
    {ReasonOf::Device, 52, raserror::PortNotAvailable},          // the modem service is not running
    {ReasonOf::Device, 57, raserror::HardwareFailure},           // modem failed
    {ReasonOf::Device, 59, raserror::AuthenticationFailure},     // SIM PIN incorrect
    // activation
    {ReasonOf::Activation, 2, raserror::Disconnection},          // no reason given
    {ReasonOf::Activation, 3, raserror::UserDisconnection},      // the user took it down
    {ReasonOf::Activation, 4, raserror::Disconnection},          // the device went down
    {ReasonOf::Activation, 5, raserror::PortNotAvailable},       // the service behind it stopped
    {ReasonOf::Activation, 6, raserror::IpConfiguration},        // the address was not valid
    {ReasonOf::Activation, 7, raserror::RequestTimeout},         // connecting timed out
    {ReasonOf::Activation, 10, raserror::AuthenticationFailure}, // secrets needed but not given
    {ReasonOf::Activation, 11, raserror::AuthenticationFailure}, // the login failed
    {ReasonOf::Activation, 12, raserror::CannotFindPhonebookEntry}, // the profile was removed
    {ReasonOf::Activation, 15, raserror::PortNotAvailable},      // the device was removed
};

// A linear search; the first matching row wins.
int errorOf(ReasonOf of, uint reason)
{
    for (const ReasonRow& row : kReasons)
        if (row.of == of && row.reason == reason) return row.error;
    return raserror::Unknown;
}

// The setting of a dial-up profile that holds its user name and password, or
// "" when the profile is not a dial-up kind.
QString dialUpSettingOf(const NMSettingsMap& settings)
{
    const QString type = settings.value(QStringLiteral("connection")).value(QStringLiteral("type")).toString();
    // For these kinds the connection type names the setting directly.
    if (type == QLatin1String("gsm") || type == QLatin1String("cdma") || type == QLatin1String("pppoe")) return type;
    // A Bluetooth DUN profile keeps its credentials in a gsm or cdma setting; gsm wins when both
    // exist. Any other Bluetooth type gives "".
    if (type == QLatin1String("bluetooth") &&
        settings.value(QStringLiteral("bluetooth")).value(QStringLiteral("type")).toString() == QLatin1String("dun")) {
        if (settings.contains(QStringLiteral("gsm"))) return QStringLiteral("gsm");
        if (settings.contains(QStringLiteral("cdma"))) return QStringLiteral("cdma");
    }
    return QString();
}

NMSettingsMap settingsOf(const QVariant& value)
{
    NMSettingsMap map;
    // A value read from the bus arrives as a QDBusArgument to demarshal; otherwise it is read as
    // the map type itself. A value that is neither gives an empty map.
    if (value.canConvert<QDBusArgument>()) value.value<QDBusArgument>() >> map;
    else map = value.value<NMSettingsMap>();
    return map;
}

QString pathOf(const QVariant& value)
{
    // A value holding no object path gives "".
    return value.value<QDBusObjectPath>().path();
}

QStringList pathsOf(const QVariant& value)
{
    QStringList out;
    if (value.canConvert<QDBusArgument>()) {
        QList<QDBusObjectPath> paths;
        value.value<QDBusArgument>() >> paths;
        for (const QDBusObjectPath& p : paths) out << p.path();
    } else {
        for (const QDBusObjectPath& p : value.value<QList<QDBusObjectPath>>()) out << p.path();
    }
    return out;
}

} // namespace

// Answers NetworkManager's requests for secrets: the password of the profile
// being dialled, to a request for that profile's setting; nothing otherwise.
class NetworkManagerDialUp::SecretAgent : public QDBusVirtualObject {
public:
    using Lookup = std::function<bool(const QString& profilePath, const QString& setting, uint flags, QString& password)>;
    explicit SecretAgent(Lookup lookup) : m_lookup(std::move(lookup)) {}

    // The path argument is ignored, so every path is described with the same interface.
    QString introspect(const QString&) const override
    {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.NetworkManager.SecretAgent\">"
            "<method name=\"GetSecrets\"><arg name=\"connection\" type=\"a{sa{sv}}\" direction=\"in\"/>"
            "<arg name=\"connection_path\" type=\"o\" direction=\"in\"/>"
            "<arg name=\"setting_name\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"hints\" type=\"as\" direction=\"in\"/><arg name=\"flags\" type=\"u\" direction=\"in\"/>"
            "<arg name=\"secrets\" type=\"a{sa{sv}}\" direction=\"out\"/></method>"
            "<method name=\"CancelGetSecrets\"><arg name=\"connection_path\" type=\"o\" direction=\"in\"/>"
            "<arg name=\"setting_name\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"SaveSecrets\"><arg name=\"connection\" type=\"a{sa{sv}}\" direction=\"in\"/>"
            "<arg name=\"connection_path\" type=\"o\" direction=\"in\"/></method>"
            "<method name=\"DeleteSecrets\"><arg name=\"connection\" type=\"a{sa{sv}}\" direction=\"in\"/>"
            "<arg name=\"connection_path\" type=\"o\" direction=\"in\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // False leaves messages of other interfaces unhandled.
        if (message.interface() != kAgentInterface) return false;
        // Only NetworkManager may ask.
        const QString owner = connection.interface()->serviceOwner(kService);
        if (owner.isEmpty() || message.service() != owner) {
            connection.send(message.createErrorReply(kAgentInterface + QStringLiteral(".NotAuthorized"),
                                                     QStringLiteral("Only NetworkManager may ask")));
            return true;
        }
        if (message.member() == QLatin1String("GetSecrets")) {
            const QVariantList args = message.arguments();
            QString password;
            // The lookup runs only when at least five arguments came: 1 is the profile path, 2 the
            // setting name, 4 the flags.
            const bool have = args.size() >= 5 &&
                              m_lookup(pathOf(args.at(1)), args.at(2).toString(), args.at(4).toUInt(), password);
            if (!have) {
                connection.send(message.createErrorReply(kAgentInterface + QStringLiteral(".NoSecrets"),
                                                         QStringLiteral("No secrets for this connection")));
                return true;
            }
            NMSettingsMap secrets;
            // The reply has the form {setting: {"password": ...}}, for example under "gsm".
            secrets[args.at(2).toString()][QStringLiteral("password")] = password;
            connection.send(message.createReply(QVariant::fromValue(secrets)));
            return true;
        }
        // Cancelled requests, and secrets to save or delete: the program keeps none.
        connection.send(message.createReply());
        return true;
    }

private:
    Lookup m_lookup;
};

NetworkManagerDialUp::NetworkManagerDialUp() : m_bus(QDBusConnection::systemBus())
{
    init();
}

NetworkManagerDialUp::NetworkManagerDialUp(const QDBusConnection& bus) : m_bus(bus)
{
    init();
}

NetworkManagerDialUp::~NetworkManagerDialUp()
{
    // Undoes only what registerAgent completed.
    if (m_agentRegistered) {
        call(kAgentManagerPath, kAgentManagerInterface, QStringLiteral("Unregister"));
        m_bus.unregisterObject(kAgentPath);
    }
}

void NetworkManagerDialUp::init()
{
    // Registered even without a bus, so the map type is known to QtDBus before any use.
    qDBusRegisterMetaType<NMSettingsMap>();
    if (!m_bus.isConnected()) return;
    // An empty path subscribes to the signal of every object of the service, meaning every device
    // and every active connection. The handlers filter by path.
    m_bus.connect(kService, QString(), kDeviceInterface, QStringLiteral("StateChanged"), this,
                  SLOT(onDeviceStateChanged(QDBusMessage)));
    m_bus.connect(kService, QString(), kActiveInterface, QStringLiteral("StateChanged"), this,
                  SLOT(onActiveStateChanged(QDBusMessage)));
}

QDBusMessage NetworkManagerDialUp::call(const QString& path, const QString& interface, const QString& method,
                                        const QVariantList& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, method);
    m.setArguments(args);
    // Blocks for at most kCallTimeoutMs; a failure comes back as an error message, which callers
    // tell apart by its type.
    return m_bus.call(m, QDBus::Block, kCallTimeoutMs);
}

QVariant NetworkManagerDialUp::property(const QString& path, const QString& interface, const QString& name)
{
    // Properties.Get wraps the value in a QDBusVariant, which is unwrapped here; any error gives a
    // null QVariant.
    const QDBusMessage reply = call(path, kPropertiesInterface, QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return QVariant();
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

bool NetworkManagerDialUp::Available()
{
    if (!m_bus.isConnected()) return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("NameHasOwner"));
    ask << kService;
    // A missing or late answer counts as no NetworkManager.
    const QDBusMessage reply = m_bus.call(ask, QDBus::Block, kAskOwnerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().toBool();
}

QList<NetworkManagerDialUp::Profile> NetworkManagerDialUp::profiles()
{
    QList<Profile> out;
    const QDBusMessage list = call(kSettingsPath, kSettingsInterface, QStringLiteral("ListConnections"));
    if (list.type() != QDBusMessage::ReplyMessage || list.arguments().isEmpty()) return out;
    for (const QString& path : pathsOf(list.arguments().constFirst())) {
        // One blocking GetSettings per connection, so a listing can take up to kCallTimeoutMs for
        // each connection.
        const QDBusMessage reply = call(path, kConnectionInterface, QStringLiteral("GetSettings"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) continue;
        const NMSettingsMap settings = settingsOf(reply.arguments().constFirst());
        const QString setting = dialUpSettingOf(settings);
        if (setting.isEmpty()) continue;
        Profile p;
        p.path = path;
        p.id = settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString();
        p.setting = setting;
        // The user name is read from the same setting that holds the password.
        p.userName = settings.value(setting).value(QStringLiteral("username")).toString();
        out << p;
    }
    return out;
}

bool NetworkManagerDialUp::findProfile(const QString& entry, Profile& found)
{
    // The whole list is read again on each search; the first profile whose id matches exactly
    // wins.
    for (const Profile& p : profiles()) {
        if (p.id == entry) {
            found = p;
            return true;
        }
    }
    return false;
}

QStringList NetworkManagerDialUp::Entries()
{
    QStringList out;
    for (const Profile& p : profiles()) out << p.id;
    return out;
}

QList<NetworkManagerDialUp::ActiveDialUp> NetworkManagerDialUp::activeDialUps()
{
    QMap<QString, QString> dialUp; // profile path -> id
    for (const Profile& p : profiles()) dialUp.insert(p.path, p.id);
    QList<ActiveDialUp> out;
    // The manager's interface has the same name as the service, hence kService as the interface.
    for (const QString& active : pathsOf(property(kManagerPath, kService, QStringLiteral("ActiveConnections")))) {
        const QString profile = pathOf(property(active, kActiveInterface, QStringLiteral("Connection")));
        // Active connections whose profile is not a dial-up profile are dropped.
        if (!dialUp.contains(profile)) continue;
        out << ActiveDialUp{active, dialUp.value(profile),
                            property(active, kActiveInterface, QStringLiteral("State")).toUInt()};
    }
    return out;
}

QStringList NetworkManagerDialUp::ActiveEntries()
{
    QStringList out;
    for (const ActiveDialUp& a : activeDialUps())
        if (a.state == kActiveActivated) out << a.id;
    return out;
}

bool NetworkManagerDialUp::EntryCredentials(const QString& entry, QString& userName, QString& password)
{
    Profile p;
    if (!findProfile(entry, p)) return false;
    // Secrets are asked for the profile's dial-up setting only; the answer has the shape of a
    // settings map.
    const QDBusMessage reply = call(p.path, kConnectionInterface, QStringLiteral("GetSecrets"), {p.setting});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    userName = p.userName;
    // A profile without a stored password gives "" and still true.
    password = settingsOf(reply.arguments().constFirst()).value(p.setting).value(QStringLiteral("password")).toString();
    return true;
}

void NetworkManagerDialUp::registerAgent()
{
    if (m_agentRegistered) return;
    // The agent is made once and kept. Its lookup reads m_dial when a request comes, so it always
    // answers for the current dial.
    if (!m_agent) {
        m_agent = std::make_unique<SecretAgent>(
            [this](const QString& profilePath, const QString& setting, uint flags, QString& password) {
                // A new request after a refused password would only get the same one again.
                if (!m_dial || m_dial->password.isEmpty() || (flags & kRequestNew)) return false;
                // Requests for another profile or setting are refused, even during a dial.
                if (profilePath != m_dial->profilePath || setting != m_dial->setting) return false;
                password = m_dial->password;
                return true;
            });
    }
    // If the path is already taken on this bus, nothing is registered and the dial goes on without
    // an agent.
    if (!m_bus.registerVirtualObject(kAgentPath, m_agent.get())) return;
    const QDBusMessage reply = call(kAgentManagerPath, kAgentManagerInterface, QStringLiteral("Register"),
                                    {kAgentIdentifier});
    m_agentRegistered = reply.type() == QDBusMessage::ReplyMessage;
    // Removed again when NetworkManager refuses, so a later dial retries both steps.
    if (!m_agentRegistered) m_bus.unregisterObject(kAgentPath);
}

void NetworkManagerDialUp::Activate(const QString& entry, const QString&, const QString& password)
{
    // NetworkManager dials with the user name the profile holds: a user name is
    // not a secret, and the profile is the user's to change.
    m_dial.reset();
    Profile p;
    if (!findProfile(entry, p)) {
        // Queued, so the failure arrives after Activate returns, as the events of a started dial
        // do.
        QMetaObject::invokeMethod(
            this, [this, entry] { Q_EMIT StateChanged(entry, rasstate::OpenPort, raserror::CannotFindPhonebookEntry); },
            Qt::QueuedConnection);
        return;
    }
    m_dial = std::make_unique<Dial>();
    // One serial per dial, copied onto the watcher at the end.
    m_dial->serial = ++m_serial;
    m_dial->entry = entry;
    m_dial->profilePath = p.path;
    m_dial->setting = p.setting;
    m_dial->password = password;
    // Without a password no agent is registered here.
    if (!password.isEmpty()) registerAgent();

    QDBusMessage m = QDBusMessage::createMethodCall(kService, kManagerPath, kService, QStringLiteral("ActivateConnection"));
    // The profile path comes first; the two "/" paths leave the device and the specific object to
    // NetworkManager.
    m << QVariant::fromValue(QDBusObjectPath(p.path)) << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))
      << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    // Asynchronous, so the program keeps running; the watcher is parented to this control.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(m, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &NetworkManagerDialUp::onActivated);
    watcher->setProperty("serial", m_dial->serial);
}

void NetworkManagerDialUp::onActivated(QDBusPendingCallWatcher* watcher)
{
    // Still in use in this slot, so it is deleted through the event loop.
    watcher->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    // An answer for a forgotten dial. After dial 1 and then dial 2, the answer tagged 1 meets
    // serial 2, and the connection it started is taken down.
    if (!m_dial || m_dial->serial != watcher->property("serial").toInt()) {
        // Dialled again before NetworkManager answered.
        if (!reply.isError()) deactivatePath(reply.value().path());
        return;
    }
    if (reply.isError()) {
        // The activation call itself failed: the dial ends at OpenPort with the error its D-Bus
        // error name maps to.
        endDial(rasstate::OpenPort, ErrorOfCallError(reply.error().name()));
        return;
    }
    m_dial->activePath = reply.value().path();
    // Deactivate came before the answer. Now that the path is known it is taken down, and no event
    // is emitted.
    if (m_dial->hungUp) {
        const QString path = m_dial->activePath;
        m_dial.reset();
        deactivatePath(path);
        return;
    }
    refreshDevices();
    // Read once, because an Activated signal that came while activePath was still empty was
    // ignored by onActiveStateChanged.
    if (property(m_dial->activePath, kActiveInterface, QStringLiteral("State")).toUInt() == kActiveActivated &&
        !m_dial->connected) {
        m_dial->connected = true;
        report(rasstate::Connected, 0);
    }
}

void NetworkManagerDialUp::refreshDevices()
{
    if (!m_dial || m_dial->activePath.isEmpty()) return;
    m_dial->devices = pathsOf(property(m_dial->activePath, kActiveInterface, QStringLiteral("Devices")));
}

void NetworkManagerDialUp::report(int state, int error)
{
    if (!m_dial) return;
    // Once connected nobody needs the password any more.
    if (state == rasstate::Connected) m_dial->password.clear();
    // lastState is the last progress step, reported as the state when the dial fails. After
    // Authenticate, for example, a failure reports Authenticate with its error. Connected,
    // Disconnected and error reports are not recorded.
    if (error == 0 && state != rasstate::Connected && state != rasstate::Disconnected) m_dial->lastState = state;
    Q_EMIT StateChanged(m_dial->entry, state, error);
}

void NetworkManagerDialUp::endDial(int state, int error)
{
    if (!m_dial) return;
    const QString entry = m_dial->entry;
    // Cleared before emitting, so a handler that dials again at once gets a new m_dial that is not
    // wiped afterwards.
    m_dial.reset();
    Q_EMIT StateChanged(entry, state, error);
}

void NetworkManagerDialUp::onDeviceStateChanged(const QDBusMessage& signal)
{
    // Device signals are ignored until the activation has been answered.
    if (!m_dial || m_dial->activePath.isEmpty()) return;
    const QVariantList args = signal.arguments();
    if (args.size() < 3) return;
    if (!m_dial->devices.contains(signal.path())) {
        // Read again when an unknown device signals, in case the list changed; signals from other
        // devices are then dropped.
        refreshDevices();
        if (!m_dial->devices.contains(signal.path())) return;
    }
    // Argument 0 is the new state and argument 2 the reason.
    const uint state = args.at(0).toUInt();
    const uint reason = args.at(2).toUInt();
    if (state == kDeviceFailed) {
        // The dial ends with its last step and the reason's error, for example reason 23 gives
        // LineBusy.
        endDial(m_dial->lastState, ErrorOfDeviceReason(reason));
        return;
    }
    if (state == kDeviceDisconnected || state == kDeviceDeactivating) {
        // Before Connected, a device going down is a failed dial; after it, a plain hang-up.
        if (m_dial->connected) endDial(rasstate::Disconnected, 0);
        else endDial(m_dial->lastState, ErrorOfDeviceReason(reason));
        return;
    }
    const int progress = StateOfDeviceState(state);
    // Only states 40 to 80 map to a step; anything else gives -1 and is ignored. After Connected,
    // steps are no longer reported.
    if (progress >= 0 && !m_dial->connected) report(progress, 0);
}

void NetworkManagerDialUp::onActiveStateChanged(const QDBusMessage& signal)
{
    if (!m_dial || m_dial->activePath.isEmpty() || signal.path() != m_dial->activePath) return;
    const QVariantList args = signal.arguments();
    if (args.size() < 2) return;
    // Argument 0 is the new state and argument 1 the reason.
    const uint state = args.at(0).toUInt();
    const uint reason = args.at(1).toUInt();
    if (state == kActiveActivated && !m_dial->connected) {
        m_dial->connected = true;
        report(rasstate::Connected, 0);
    } else if (state == kActiveDeactivated || state == kActiveDeactivating) {
        // As with devices: an end after Connected is a hang-up, and one before it is a failure
        // with the activation reason's error.
        if (m_dial->connected) endDial(rasstate::Disconnected, 0);
        else endDial(m_dial->lastState, ErrorOfActivationReason(reason));
    }
}

void NetworkManagerDialUp::Deactivate(const QString& entry)
{
    QString known;
    // Only this control's own dial is matched by its entry.
    if (m_dial && m_dial->entry == entry) {
        if (m_dial->activePath.isEmpty()) {
            // NetworkManager has not answered the activation yet: taken down when it does.
            m_dial->hungUp = true;
            return;
        }
        known = m_dial->activePath;
        // Dropped without an event; signals that come later find no dial and are ignored.
        m_dial.reset();
    }
    // Also takes down any other active connection of a profile with this id.
    for (const ActiveDialUp& a : activeDialUps()) {
        if (a.path == known || a.id == entry) {
            deactivatePath(a.path);
            // Cleared so the same path is not taken down twice.
            if (a.path == known) known.clear();
        }
    }
    // The own path is taken down even when the listing did not include it.
    if (!known.isEmpty()) deactivatePath(known);
}

void NetworkManagerDialUp::deactivatePath(const QString& activePath)
{
    // A blocking call whose answer is ignored.
    call(kManagerPath, kService, QStringLiteral("DeactivateConnection"), {QVariant::fromValue(QDBusObjectPath(activePath))});
}

int NetworkManagerDialUp::StateOfDeviceState(uint deviceState)
{
    // Each mapped device state is one progress step; any other gives -1.
    switch (deviceState) {
    case kDevicePrepare: return rasstate::OpenPort;
    case kDeviceConfig: return rasstate::ConnectDevice;
    case kDeviceNeedAuth: return rasstate::Authenticate;
    case kDeviceIpConfig: return rasstate::Authenticated;
    case kDeviceIpCheck: return rasstate::Projected;
    default: return -1;
    }
}

int NetworkManagerDialUp::ErrorOfDeviceReason(uint reason)
{
    return errorOf(ReasonOf::Device, reason);
}

int NetworkManagerDialUp::ErrorOfActivationReason(uint reason)
{
    return errorOf(ReasonOf::Activation, reason);
}

int NetworkManagerDialUp::ErrorOfCallError(const QString& errorName)
{
    // Matched by suffix, so the prefix of the error name does not matter; the bus's own NoReply
    // and Timeout are matched whole.
    if (errorName.endsWith(QLatin1String(".UnknownConnection")) || errorName.endsWith(QLatin1String(".InvalidConnection")))
        return raserror::CannotFindPhonebookEntry;
    if (errorName.endsWith(QLatin1String(".PermissionDenied")) || errorName.endsWith(QLatin1String(".AccessDenied")))
        return raserror::NoDialinPermission;
    if (errorName.endsWith(QLatin1String(".UnknownDevice")) || errorName.endsWith(QLatin1String(".ConnectionNotAvailable")))
        return raserror::PortNotAvailable;
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return raserror::RequestTimeout;
    return raserror::Unknown;
}
