/*
 * Supplies TrayIcon objects from CreateTrayIcon: a QSystemTrayIcon wrapper by default, or whatever
 * a factory set with SetTrayIconFactory returns. The wrapper translates the tray's activation
 * reasons into TrayIcon's Notify codes. Tray availability is likewise the desktop's answer unless
 * an override is set.
 */
#include "shell/TrayIcon.h"

#include <QSystemTrayIcon>

namespace {

// Function-local statics, so the factory and the override exist on first use whatever the order of
// static initialisation across files.
std::function<std::unique_ptr<TrayIcon>()>& factory()
{
    static std::function<std::unique_ptr<TrayIcon>()> f;
    return f;
}

std::optional<bool>& availableOverride()
{
    static std::optional<bool> available;
    return available;
}

// The desktop's tray icon.
class DesktopTrayIcon : public TrayIcon {
public:
    DesktopTrayIcon()
    {
        connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::DoubleClick:
            // Some trays report a single click only; it brings the window back too.
            case QSystemTrayIcon::Trigger: Q_EMIT Notify(DoubleClick); break;
            case QSystemTrayIcon::Context: Q_EMIT Notify(RightButtonUp); break;
            // Middle clicks and unknown reasons send no notification.
            default: break;
            }
        });
    }
    void Add(const QIcon& icon, const QString& tip) override
    {
        m_icon.setIcon(icon);
        m_icon.setToolTip(tip);
        m_icon.show();
    }
    void Modify(const QIcon& icon) override
    {
        // A hidden icon keeps its old picture; a later Add sets the picture anyway.
        if (m_icon.isVisible()) m_icon.setIcon(icon);
    }
    void Delete() override { m_icon.hide(); }
    bool IsShown() const override { return m_icon.isVisible(); }

private:
    QSystemTrayIcon m_icon;
};

} // namespace

std::unique_ptr<TrayIcon> CreateTrayIcon()
{
    // An empty std::function tests false, so clearing the factory returns to DesktopTrayIcon.
    if (factory()) return factory()();
    return std::make_unique<DesktopTrayIcon>();
}

void SetTrayIconFactory(std::function<std::unique_ptr<TrayIcon>()> f)
{
    factory() = std::move(f);
}

bool SystemTrayAvailable()
{
    if (availableOverride()) return *availableOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SetSystemTrayAvailableOverride(std::optional<bool> available)
{
    availableOverride() = available;
}
