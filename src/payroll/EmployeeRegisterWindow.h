#pragma once
// The employee register: the working window in which employees are registered, changed, moved to
// another category and deleted. It writes "Name.Dat" and "Info.dat" through the register's logic
// (EmployeeRegister) and starts the removal of an employee from every data file.
#include "EmployeeRegister.h"
#include "WorkingWindow.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace kestrow {

class EntryField;
class PanelButton;
class ShadowLabel;
class StatusPanels;

class EmployeeRegisterWindow : public WorkingWindow {
    Q_OBJECT
public:
    explicit EmployeeRegisterWindow(MainWindow* main);
    ~EmployeeRegisterWindow() override;

    // Top 0, 646 × 420 design pixels, centred on the main window's width less 10.
    void FitToMainForm() override;
    // The ten entry fields take the table font ("Font" "Name" and "Size").
    void ApplyFieldFont() override;

    // The ten entry fields (InfoFields) in their fixed order.
    enum Field { Name, Dependants, Telephone, PostalCode, BirthDate, Address, EntryDate, LeavingDate,
                 DependantNames, Remarks, FieldCount };
    EntryField* InfoField(Field field) const { return fields_[field]; }
    QComboBox* CategoryBox() const { return categoryBox_; }
    QComboBox* IdBox() const { return idBox_; }
    QCheckBox* MoveCategoryBox() const { return moveCategoryBox_; }
    QComboBox* BirthEraBox() const { return birthEraBox_; }
    QComboBox* EntryEraBox() const { return entryEraBox_; }
    QComboBox* LeavingEraBox() const { return leavingEraBox_; }
    QComboBox* YearEndBox() const { return yearEndBox_; }
    QLabel* CategoryNameLabel() const { return categoryNameLabel_; }
    StatusPanels* RegistrationStatus() const { return registrationStatus_; }  // ID, Kestrow, time card
    StatusPanels* MessageStatus() const { return messageStatus_; }            // messages, count
    QMenu* PopupMenu() const { return popupMenu_; }
    QMenu* WindowMenu() const { return windowMenu_; }

public slots:
    void OnCategoryChanged();  // the user changes the category box
    void OnIdChanged();        // the user changes the ID box
    void OnIdExit();
    void ShowSelectedId();     // "表示"
    void NextId();             // "NEXT"
    void Save();               // "登録"
    void Delete();             // "削除"
    void ClearEntry();         // "CLEAR"
    void ShowAge();            // "A"
    void ShowService();        // "Z": years of service to date
    void ShowServiceUntilLeaving();  // "Z": from entry to leaving
    void ShowHelp();           // help, context 9
    void ShowHelpContents();   // "目次", context 30
    void OnDependantsChanged();

protected:
    bool FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct DateField {
        QComboBox* era;
        EntryField* date;
        const char* invalidMessage;
    };

    void BuildForm();
    void BuildMenus();
    // Loads the ID into the form.
    void ShowEmployee();
    // The ID list of the category; the text of the ID box stays.
    void LoadIdList();
    void RefreshIdList();
    // Moves the pay records of the ID to the category now chosen.
    void MoveEmployeeToCategory();
    // CategoryKey := "区分" + category; the category's display name.
    void SetCategoryKey();
    void EmptyFields(int count);
    void ResetRegistrationStatus();
    EmployeeEntry EntryFromFields() const;
    void CloseDataTables();
    void SetIdList(const QStringList& ids);
    void MoveFocusOn(QObject* from);
    void FieldEntered(Field field);
    void OnEraChanged(DateField& field);
    void OnDateChanged(DateField& field);
    void OnDateEntered(DateField& field);
    void OnDateExit(DateField& field);

    std::array<EntryField*, FieldCount> fields_{};
    std::array<DateField, 3> dates_{};  // birth, entry, leaving
    QComboBox* categoryBox_ = nullptr;
    QCheckBox* moveCategoryBox_ = nullptr;
    QLabel* categoryNameLabel_ = nullptr;
    QComboBox* idBox_ = nullptr;
    QComboBox* birthEraBox_ = nullptr;
    QComboBox* yearEndBox_ = nullptr;
    QComboBox* entryEraBox_ = nullptr;
    QComboBox* leavingEraBox_ = nullptr;
    StatusPanels* registrationStatus_ = nullptr;
    StatusPanels* messageStatus_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* showButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    PanelButton* ageButton_ = nullptr;
    PanelButton* serviceButton_ = nullptr;
    PanelButton* serviceUntilLeavingButton_ = nullptr;
    ShadowLabel* titleLabel_ = nullptr;
    QWidget* form_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;  // shown in the main window's menu bar while this window is active
    QList<QWidget*> enterChain_;
};

}  // namespace kestrow
