#pragma once

#include "model/SourceTrial.h"

class QLabel;

// The result of a trial, shown beside its field in green, or in red with the failure in Swedish; an
// expression that cannot be computed gives its failure as its value.
void ShowResult(QLabel* label, const TSourceTrial::TResult& result);
