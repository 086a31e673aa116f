#pragma once
// Opening web pages and mail links.
#include <QString>

// Hands an http, https or mailto address to the user's browser or mail program;
// anything else, or a desktop that cannot open it, gives a message box and false.
bool OpenURL(const QString& url);
