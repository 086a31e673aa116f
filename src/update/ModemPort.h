#pragma once
// The serial port through which the update cycle pages (the main window's
// Comm1). The main window installs its port; until it does, a port of this
// module's own is used, so the update code runs and is tested without a window.
class SerialComm;

// The port the paging steps of the update cycle use.
SerialComm& ModemPort();
// Installs the main window's port; nullptr goes back to the module's own.
void SetModemPort(SerialComm* port);
