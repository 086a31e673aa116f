#pragma once
// The wording of the messages that say why one of the program's own files
// (the portfolio document, server.dat, servers.dat) cannot be read or
// written: the file by its full path, and for a damaged file the line, the
// field and what is wrong with it, so that the user can find and mend it.
#include <QString>

struct FieldPlace;

// "The file <path> cannot be read: <why>"
QString CannotReadText(const QString& path, const QString& why);
// "The file <path> cannot be written: <why>"
QString CannotWriteText(const QString& path, const QString& why);

// A file that opened but does not hold what it should. kind names what it
// should be ("a portfolio document"); detail says where and what (a sentence
// of FieldFaultText or EndsEarlyText).
QString DamagedFileText(const QString& path, const QString& kind, const QString& detail);

// Why a file could not be opened for reading ("its folder does not exist."),
// or why a document could not be written, from the error's number.
QString ReadAccessFault(int number);
QString WriteFault(int number);

// What a field should have held.
enum class FieldWanted { Number, Truth };

// The sentence for a field that did not convert (13), is too large for its
// type (6) or lies outside 0..highest (9): "Line 4, field 2 should be a
// number, but it holds "abc"." Other numbers give the error's description.
QString FieldFaultText(const FieldPlace& at, int number, FieldWanted wanted = FieldWanted::Number,
                       int highest = -1);

// "Line 4, field 2"
QString FieldWhere(const FieldPlace& at);

// A field's text as a message quotes it: between double quotes, short, and
// without control characters (a damaged file holds anything).
QString ShownField(const QString& text);

// "It ends after line <line>, <what>." For a file without any field:
// "It is empty."
QString EndsEarlyText(int line, const QString& what);
