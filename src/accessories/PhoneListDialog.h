#pragma once
// The phone list over "Phone.csv" in the current directory.
#include "ListDialog.h"

namespace kestrow {

class PhoneListDialog : public ListDialog {
    Q_OBJECT
public:
    explicit PhoneListDialog(QWidget* owner);

protected:
    ListRows LoadRows(bool* cut) override;
    QString FileName() const override;
    void SaveRows(const ListRows& rows) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kestrow
