#pragma once
// The word list over "Words.txt" in the current directory.
#include "ListDialog.h"

namespace kestrow {

class WordListDialog : public ListDialog {
    Q_OBJECT
public:
    explicit WordListDialog(QWidget* owner);

protected:
    ListRows LoadRows(bool* cut) override;
    QString FileName() const override;
    void SaveRows(const ListRows& rows) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};

}  // namespace kestrow
