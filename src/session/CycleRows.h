#pragma once

#include "session/RowEdits.h"

class TRowSendCycle;

// A send cycle's rows as edits change them, where no window shows them.
class TCycleRows final : public TEditedRows {
public:
    explicit TCycleRows(TRowSendCycle& cycle) : FCycle(cycle) {}

    int Count() const override;
    TConfigurationRow& Row(int index) const override;
    int IndexOf(const TConfigurationRow& row) const override;
    TConfigurationRow& Insert(int index, std::unique_ptr<TConfigurationRow> row) override;
    std::unique_ptr<TConfigurationRow> Remove(int index) override;
    bool Move(int index, int direction) override;

private:
    TRowSendCycle& FCycle;
};
