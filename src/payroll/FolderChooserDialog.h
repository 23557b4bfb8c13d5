#pragma once
// The folder chooser: the modal window in which the user picks a folder for a backup, a restore, a
// reference folder or a new input folder. A folder browser (drives, folder tree, the ".dat" files of
// the folder) beside the path field, and the company list "Co_Info.dat", which picks a company's
// folder by its name. The caller sets FolderPrompt, shows the window and reads ChosenFolder (the
// folder with a trailing "/", empty when the user cancelled).
#include <QDialog>
#include <QPersistentModelIndex>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QSplitter;
class QTreeView;

namespace kestrow {

class PanelButton;

class FolderChooserDialog : public QDialog {
    Q_OBJECT
public:
    explicit FolderChooserDialog(QWidget* parent = nullptr);

    // Shows the chooser modally under the prompt and gives ChosenFolder.
    static QString Choose(const QString& prompt, QWidget* parent = nullptr);

    QLineEdit* PathField() const { return pathField_; }
    QComboBox* CompanyBox() const { return companyBox_; }
    QComboBox* DriveBox() const { return driveBox_; }
    QTreeView* FolderTree() const { return folderTree_; }
    QListView* FileList() const { return fileList_; }
    // The folder the window opened at (the last folder chosen, or the yearly backup folder).
    QString InitialFolder() const { return initialFolder_; }

    // Empties the company box's list and fills it from "Co_Info.dat" when the file exists.
    void LoadCompanyList();
    // Moves the folder tree and the path field to the folder.
    void GoToFolder(const QString& folder);

public slots:
    void okButton();            // OK: hands over the path field's folder and remembers it
    void cancelButton();        // Cancel: hands over nothing
    void explainButton();       // what the chooser is for
    void explainCompanyButton();  // what the company list is for
    void newCompanyButton();     // "新規"
    void registerCompanyButton();  // "登録"
    void deleteCompanyButton();   // "削除"
    void OnCompanyChanged();     // a company picked in the box
    void OnDriveChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PanelButton* MakeButton(const char* name, const QString& caption, const QString& hint);
    void OnFolderActivated();
    // Scrolls the folder tree to the folder last gone to, once the model's change is through.
    void ScrollToTarget();

    QString initialFolder_;
    QLabel* promptLabel_ = nullptr;
    QComboBox* driveBox_ = nullptr;
    QTreeView* folderTree_ = nullptr;
    QListView* fileList_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QFileSystemModel* folderModel_ = nullptr;
    QFileSystemModel* fileModel_ = nullptr;
    QLineEdit* pathField_ = nullptr;
    QComboBox* companyBox_ = nullptr;
    QPersistentModelIndex scrollTarget_;  // the folder gone to, until the user scrolls or picks one
    bool scrollPending_ = false;
};

}  // namespace kestrow
