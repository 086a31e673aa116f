/*
 * Gives a symbol default visibility so the shared library exports it.
 */
#pragma once
#define WEBLANE_API __attribute__((visibility("default")))
