#pragma once
// The mail check that the user starts from the main window's menu ("Check
// Mail Now"): connect, check (and download) the mail, hang up, outside an
// update cycle; and the mail notice that the update cycle puts in front of a
// page when mail is waiting.
#include <QString>

// bGetMail: also read the headers and download new mail (else only count).
// Refused with a status line while another network run (an update cycle) is
// in progress; nothing is paged or forwarded.
void CheckMailAndPage(bool bGetMail);

// Puts the mail notice in front of the page text when mail is waiting; returns
// the text as changed.
QString AddEmailNotice(QString& text);
