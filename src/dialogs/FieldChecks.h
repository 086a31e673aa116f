#pragma once
// Checks of what the user typed into a dialog, made before anything is stored.
#include <QString>

// The portfolio document cannot hold every text: when text holds a double
// quote or a character outside the Western European character set, shows a
// message naming the field (for example "Ticker Symbol") and returns false.
bool StorableOrSay(const QString& text, const QString& field);
