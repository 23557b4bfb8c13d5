#pragma once
// The memo editor: month, employee and free memos in the data folder, with date, time and name
// insertions, the calendar, the word list and the phone list. One exists at a time; it stays on top
// without blocking the other windows and has a task-bar button of its own.
#include "MemoFiles.h"

#include <QWidget>

class QComboBox;
class QMenu;

namespace kestrow {

class CodePageTextEdit;
class PanelButton;

class MemoEditor : public QWidget {
    Q_OBJECT
public:
    // The memo command: creates the editor when none exists, then shows it at its normal size.
    static MemoEditor* Open();
    ~MemoEditor() override;

    MemoFiles& Files() { return files_; }
    CodePageTextEdit* Editor() const { return editor_; }
    QComboBox* DocumentBox() const { return documentBox_; }
    PanelButton* NameButton() const { return nameButton_; }

    // Inserts a text at the caret, replacing the selection (the calendar and the lists hand over here).
    void InsertText(const QString& text);
    // Each activation: the font from the settings, the caption, the document choice of the box.
    void FormActivate();
    // The calendar's month memo becomes the document (after the question about a changed text).
    void HandOverMonth(const QString& yearText, const QString& monthText, int month, int day);
    // Shows the state of the documents: box, list, hint, caption, name button and, when replaced, the text.
    void Refresh();

    // Commands.
    void SaveCommand();
    void OpenCommand();            // asks for a file, then OpenPath
    void OpenPath(const QString& path);
    void SaveAsCommand();          // asks for a file, then SaveAsPath
    void SaveAsPath(const QString& path);
    void SaveAndRemember();        // "終了（次回にこのファイルを開く）"
    void OpenCalendar();
    void OpenWordList();
    void OpenPhoneList();
    void InsertEmployeeName();
    void InsertEraDateWeekday();   // 和
    void InsertEraDate();
    void InsertWesternDateWeekday();  // 西
    void InsertWesternDate();
    void InsertWeekday();
    void InsertTime12();
    void InsertTime24();
    void ChooseFont();
    void ToggleInputMethod();

    // The pop-up menu of the editor, its date and time captions as of now.
    QMenu* PopupMenu();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    MemoEditor();
    void BuildWindow();
    void SyncText();
    void OnDocumentBoxChanged(const QString& text);
    void ApplyInputMethod();
    int MinimumWidth() const;

    MemoFiles files_;
    CodePageTextEdit* editor_ = nullptr;
    QComboBox* documentBox_ = nullptr;
    PanelButton* nameButton_ = nullptr;
    PanelButton* closeButton_ = nullptr;
    QMenu* popup_ = nullptr;
    int shownRevision_ = -1;
    bool placed_ = false;
};

// The memo editor while it exists.
extern MemoEditor* MemoF;

}  // namespace kestrow
