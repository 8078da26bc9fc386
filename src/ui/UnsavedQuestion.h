#pragma once

#include <QString>

#include <functional>

class QWidget;

enum class TUnsavedAnswer { Save, Discard, Cancel };

// Asks over `parent`, without blocking the timers behind it, what becomes of changes not saved:
// "Spara", "Kasta" or "Avbryt" ("Avbryt", the default, also when the box is closed). Without
// `offerSave` only "Kasta" and "Avbryt" are offered.
void AskUnsaved(QWidget* parent, const QString& question, bool offerSave,
                const std::function<void(TUnsavedAnswer answer)>& answered);
