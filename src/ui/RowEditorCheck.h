#pragma once

#include "rows/RowEditorFields.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What the row editor says about its fields before "Spara": what keeps the row from being saved
// (an empty text, a display time missing or 0, a field of its rule that cannot be read), and what
// "Spara" will correct (a display time above the longest is saved as the longest).
struct TRowEditorCheck {
    static TRowEditorCheck Of(const TRowEditorFields& fields);

    bool Saveable() const { return Problems.isEmpty(); }

    bool TextWrong = false;
    bool TimeoutWrong = false;
    QStringList Problems;
    QString Correction;

    Q_DECLARE_TR_FUNCTIONS(TRowEditorCheck)
};
