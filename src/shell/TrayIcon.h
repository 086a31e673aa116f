#pragma once
// The program's icon in the desktop's notification area (the "system tray")
// as the main window uses it: add it, change its picture, delete it, and the
// mouse notifications it sends back, as the codes the main window handles
// (515 a double click, 517 the right button released). The program's icon is
// a QSystemTrayIcon; tests install a stand-in, since the offscreen platform
// has no tray.
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TrayIcon : public QObject {
    Q_OBJECT
public:
    enum Notification : int {
        DoubleClick = 515,    // the left button double-clicked (or clicked, where the tray says only that)
        RightButtonUp = 517,  // the right button released: the popup menu
    };

    // Puts the icon into the tray with its picture and tool tip (a second
    // Add keeps the one icon and gives it the new picture and tip).
    virtual void Add(const QIcon& icon, const QString& tip) = 0;
    // A new picture for the icon (nothing when it is not in the tray).
    virtual void Modify(const QIcon& icon) = 0;
    // Takes the icon out of the tray.
    virtual void Delete() = 0;
    virtual bool IsShown() const = 0;

Q_SIGNALS:
    void Notify(int code);
};

// A new tray icon: the installed factory's when there is one, else the desktop's.
std::unique_ptr<TrayIcon> CreateTrayIcon();
// Tests install a factory of stand-ins; an empty one gives the desktop's back.
void SetTrayIconFactory(std::function<std::unique_ptr<TrayIcon>()> factory);

// True when the desktop has a tray to put the icon in. Tests override it
// (std::nullopt asks the desktop again).
bool SystemTrayAvailable();
void SetSystemTrayAvailableOverride(std::optional<bool> available);
