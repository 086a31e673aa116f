#pragma once
// The hidden dial-up window: a window that is never shown (caption "Ras")
// whose only content is the dial-up control CIRAS1. It is loaded the first
// time anything refers to it and stays loaded until shut-down.
#include <QObject>
#include <QString>

#include "update/CIRAS.h"

class frmRas : public QObject {
    Q_OBJECT
public:
    frmRas();
    ~frmRas() override;

    QString Caption() const { return QStringLiteral("Ras"); }

    CIRAS CIRAS1;

private:
    // Passes the control's state event to OnRasDialState.
    void CIRAS1_StateChange(int state, int error);
};

// The loaded window, loading it when needed.
frmRas* LoadRas();
bool RasLoaded();
// Unloads the window (shut-down; tests).
void UnloadRas();
