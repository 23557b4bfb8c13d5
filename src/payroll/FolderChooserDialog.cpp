/*
 * Lets the user settle on one folder by browsing or by company name, and hands it over in the
 * shared text ChosenFolder. The constructor builds and connects the widgets; showing the window
 * moves the tree to initialFolder_ and empties ChosenFolder. The path field is where the ways
 * meet: the tree and the company box write into it, while OK and the company registration read it,
 * so a path typed by hand counts as well. One file system model feeds the folder tree, a second
 * one the file list, which follows the folder current in the tree. OK is the one step that fills
 * ChosenFolder and stores the folder for the next time.
 */
#include "FolderChooserDialog.h"

#include "CompanyList.h"
#include "DataFolders.h"
#include "DialogPlacement.h"
#include "FileUtil.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Messages.h"
#include "PanelButton.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrow {

namespace {

// The folder tree's folder as the path field shows it: with a trailing "/".
QString FolderText(const QString& path) { return FileUtil::withSlash(QDir::fromNativeSeparators(path)); }

// The roots of the mounted file systems, the root folder first.
QStringList DriveRoots() {
    // The root folder is put in by hand to stand first; the contains test then drops it, or a
    // mount point listed twice, from the volumes. Volumes "/", "/mnt/a" and "/mnt/a" give "/" and
    // "/mnt/a".
    QStringList roots = {QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) roots << volume.rootPath();
    return roots;
}

// The least width of a list of names that shows an 8.3 name whole, as wide as the widest letters
// make it, with its icon, its frame and a vertical scroll bar.
int ShortNameListWidth(QAbstractItemView* view, int indentation) {
    // Polishing gives the view its final style and font; without it the text could be measured in
    // another font than the one it is drawn in.
    view->ensurePolished();
    const QStyle* style = view->style();
    // The same margin Qt's own styles put beside the text of an item: the focus frame margin plus
    // one pixel.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    const int text = view->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW.WWW"));
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // With an indentation of 20, an icon of 16, a text of 110, a margin of 3, a frame of 1 and a
    // scroll bar of 16 this gives 20 + 16 + 110 + 18 + 2 + 16 = 182 pixels.
    return indentation + icon + text + 6 * margin + 2 * view->frameWidth() + scrollBar;
}

}  // namespace

FolderChooserDialog::FolderChooserDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FolderChooserDialog"));
    setWindowTitle(U("フォルダ選択"));
    setModal(true);
    const double s = ScreenScale;
    resize(Round(560 * s), Round(420 * s));

    // The folder shown at first: the folder chosen last when it exists, else the program folder.
    const QString section = Ini::u8text(Ini::Key::BackupFolder.section);
    const QString key = Ini::u8text(Ini::Key::BackupFolder.key);
    const QString year = QStringLiteral("Pay") + CurrentYearText + QLatin1Char('/');
    const QString stored = ReadProgIniString(section, key, DataDir + year);
    if (DataFolders::FolderExists(stored))
        initialFolder_ = ReadProgIniString(section, key, ProgramDir + year);
    else
        initialFolder_ = ProgramDir;

    auto* column = new QVBoxLayout(this);
    promptLabel_ = new QLabel(FolderPrompt, this);
    promptLabel_->setObjectName(QStringLiteral("promptLabel"));
    QFont bold = promptLabel_->font();
    bold.setBold(true);
    promptLabel_->setFont(bold);
    column->addWidget(promptLabel_);

    // Drives and folders on the left, the ".dat" files of the folder on the right.
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    auto* left = new QWidget(splitter_);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    driveBox_ = new QComboBox(left);
    driveBox_->setObjectName(QStringLiteral("driveBox"));
    // A long mount path does not widen the folder side (which would squeeze the file list).
    driveBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under this policy the width asked for comes from these twelve characters and the icon, not
    // from the longest entry.
    driveBox_->setMinimumContentsLength(12);
    driveBox_->addItems(DriveRoots());
    leftColumn->addWidget(driveBox_);
    folderModel_ = new QFileSystemModel(this);
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folderModel_->setRootPath(QDir::rootPath());
    folderTree_ = new QTreeView(left);
    folderTree_->setObjectName(QStringLiteral("folderTree"));
    folderTree_->setModel(folderModel_);
    // Column 0 holds the name; hiding the size, type and date columns leaves the tree a plain list
    // of folder names.
    for (int c = 1; c < folderModel_->columnCount(); ++c) folderTree_->hideColumn(c);
    folderTree_->header()->hide();
    folderTree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    folderTree_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    leftColumn->addWidget(folderTree_, 1);
    fileModel_ = new QFileSystemModel(this);
    fileModel_->setFilter(QDir::Files);
    fileModel_->setNameFilters({QStringLiteral("*.dat")});
    // Files that do not match "*.dat" are left out of the list; with the model's default they
    // would stay in it, greyed.
    fileModel_->setNameFilterDisables(false);
    fileList_ = new QListView(splitter_);
    fileList_->setObjectName(QStringLiteral("fileList"));
    fileList_->setModel(fileModel_);
    splitter_->addWidget(left);
    splitter_->addWidget(fileList_);
    // Both sides stay wide enough for an 8.3 name, whatever the splitter is moved to.
    splitter_->setChildrenCollapsible(false);
    // Measured once the views have their models and style. The tree adds one level of indentation
    // before the name, the flat file list none.
    folderTree_->setMinimumWidth(ShortNameListWidth(folderTree_, folderTree_->indentation()));
    fileList_->setMinimumWidth(ShortNameListWidth(fileList_, 0));
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);
    column->addWidget(splitter_, 1);

    pathField_ = new QLineEdit(this);
    pathField_->setObjectName(QStringLiteral("pathField"));
    column->addWidget(pathField_);

    // The company row.
    auto* companyRow = new QHBoxLayout;
    auto* companyLabel = new QLabel(U("社名（登録名）"), this);
    companyRow->addWidget(companyLabel);
    companyBox_ = new QComboBox(this);
    companyBox_->setObjectName(QStringLiteral("companyBox"));
    companyBox_->setEditable(true);
    // Enter in the editable box adds no entry, so the list shows just what LoadCompanyList put
    // into it.
    companyBox_->setInsertPolicy(QComboBox::NoInsert);
    // The default completer would finish a half-typed name to a registered one, and that change of
    // text would move the tree to that company's folder.
    companyBox_->setCompleter(nullptr);
    companyBox_->setAttribute(Qt::WA_InputMethodEnabled, true);
    companyBox_->setMinimumWidth(Round(180 * s));
    companyRow->addWidget(companyBox_, 1);
    PanelButton* newButton = MakeButton("newCompanyButton", U("新規"), U("新規入力"));
    PanelButton* registerButton = MakeButton("registerCompanyButton", U("登録"), U("フォルダ名登録"));
    PanelButton* deleteButton = MakeButton("deleteCompanyButton", U("削除"), U("登録取り消し"));
    PanelButton* explainCompany = MakeButton("explainCompanyButton", U("？"), QString());
    for (PanelButton* b : {newButton, registerButton, deleteButton, explainCompany}) companyRow->addWidget(b);
    column->addLayout(companyRow);

    auto* buttonRow = new QHBoxLayout;
    PanelButton* explain = MakeButton("explainButton", U("？"), QString());
    buttonRow->addWidget(explain);
    buttonRow->addStretch(1);
    PanelButton* ok = MakeButton("okButton", U("ＯＫ"), U("実行"));
    PanelButton* cancel = MakeButton("cancelButton", U("キャンセル"), U("キャンセル"));
    buttonRow->addWidget(ok);
    buttonRow->addWidget(cancel);
    column->addLayout(buttonRow);

    ConnectCommand(ok, &PanelButton::clicked, this, &FolderChooserDialog::okButton);
    ConnectCommand(cancel, &PanelButton::clicked, this, &FolderChooserDialog::cancelButton);
    ConnectCommand(explain, &PanelButton::clicked, this, &FolderChooserDialog::explainButton);
    ConnectCommand(explainCompany, &PanelButton::clicked, this, &FolderChooserDialog::explainCompanyButton);
    ConnectCommand(newButton, &PanelButton::clicked, this, &FolderChooserDialog::newCompanyButton);
    ConnectCommand(registerButton, &PanelButton::clicked, this, &FolderChooserDialog::registerCompanyButton);
    ConnectCommand(deleteButton, &PanelButton::clicked, this, &FolderChooserDialog::deleteCompanyButton);
    for (PanelButton* b : {explain, explainCompany, newButton, registerButton, deleteButton})
        connect(b, &PanelButton::OnMouseUp, b, [b](QMouseEvent*) { b->setBevelInner(TBevel::bvNone); });
    // This signal comes for typing and for changes made by the code as well as for a pick, so code
    // that refills the box has to block the box's signals.
    ConnectCommand(companyBox_, &QComboBox::currentTextChanged, this, &FolderChooserDialog::OnCompanyChanged);
    // Sent for the user's own choice alone, so filling the box with the drives moves nothing.
    ConnectCommand(driveBox_, &QComboBox::textActivated, this, &FolderChooserDialog::OnDriveChanged);
    connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { OnFolderActivated(); });
    // A click on the folder that is already current changes no index and gives no currentChanged;
    // this connection still puts its path back into the field, for instance after another path was
    // typed there.
    connect(folderTree_, &QTreeView::clicked, this, [this] { OnFolderActivated(); });
    // The folder tree reads its folders in the background; each read (and the sort after it) can
    // push the folder gone to out of sight, so the tree scrolls to it again until the user scrolls
    // or picks a folder himself.
    for (auto signal : {&QFileSystemModel::rowsInserted, &QFileSystemModel::rowsRemoved})
        connect(folderModel_, signal, this, [this] { ScrollToTarget(); });
    connect(folderModel_, &QFileSystemModel::layoutChanged, this, [this] { ScrollToTarget(); });
    connect(folderModel_, &QFileSystemModel::directoryLoaded, this, [this] { ScrollToTarget(); });
    // The scroll bar sends actionTriggered for the user's actions but not when scrollTo sets its
    // value, so the tree's own scrolling does not drop the target.
    connect(folderTree_->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { scrollTarget_ = QPersistentModelIndex(); });
    connect(folderTree_, &QTreeView::pressed, this, [this] { scrollTarget_ = QPersistentModelIndex(); });

    // Guarded, so that an error while reading the company list does not keep the chooser from
    // opening.
    Guarded([this] { LoadCompanyList(); });
}

QString FolderChooserDialog::Choose(const QString& prompt, QWidget* parent) {
    // Set before the dialog is made, because the constructor copies FolderPrompt into its label.
    FolderPrompt = prompt;
    FolderChooserDialog dialog(parent);
    ExecAboveProgram(dialog);
    // The result comes from ChosenFolder, not from the dialog's return code. It is emptied on
    // showing and filled by OK, so closing the window in another way gives an empty text.
    return ChosenFolder;
}

PanelButton* FolderChooserDialog::MakeButton(const char* name, const QString& caption, const QString& hint) {
    auto* button = new PanelButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setColor(palette().color(QPalette::Button));
    button->setCaption(caption);
    if (!hint.isEmpty()) button->setHint(hint);
    button->Loaded();
    const QSize hinted = button->sizeHint();
    // Size hint plus some air, but no smaller than a fixed least size. At scale 1 a hint of 40 by
    // 20 gives 52 by 26, a hint of 20 by 30 gives 44 by 30.
    button->setMinimumSize(qMax(hinted.width() + Round(12 * ScreenScale), Round(44 * ScreenScale)),
                           qMax(hinted.height(), Round(26 * ScreenScale)));
    return button;
}

void FolderChooserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Going to the folder waits for the showing, after the constructor has connected the tree and
    // its model.
    GoToFolder(initialFolder_);
    ChosenFolder.clear();
}

// A folder the model does not know leaves the tree and the file list where they are, but its text
// still goes into the path field.
void FolderChooserDialog::GoToFolder(const QString& folder) {
    const QModelIndex index = folderModel_->index(QDir::cleanPath(folder));
    if (index.isValid()) {
        folderTree_->setCurrentIndex(index);
        // Set after setCurrentIndex, not before: the change of the current folder runs
        // OnFolderActivated, which drops a target that differs from the new index.
        scrollTarget_ = QPersistentModelIndex(index);
        ScrollToTarget();
        // An index belongs to the model that made it, so the file list needs the one its own model
        // returns for the path.
        fileList_->setRootIndex(fileModel_->setRootPath(folderModel_->filePath(index)));
    }
    // Comes last because OnFolderActivated has just written the tree's path into the field; the
    // caller's text is to stand there as it was given.
    pathField_->setText(folder);
}

void FolderChooserDialog::ScrollToTarget() {
    // Loading a folder can send many signals in a row. While a scroll is waiting the others return
    // here, so ten insertions in one go cause one scroll.
    if (!scrollTarget_.isValid() || scrollPending_) return;
    // After the model's own handling of the change (the tree lays its rows out again first).
    scrollPending_ = true;
    QTimer::singleShot(0, this, [this] {
        scrollPending_ = false;
        // Tested again, since the user may have scrolled, or the folder's row may have gone,
        // between the request and this call. The persistent index follows its row when the sort
        // moves it.
        if (scrollTarget_.isValid()) folderTree_->scrollTo(scrollTarget_);
    });
}

// Runs for the user's choice and also for the moves GoToFolder and OnDriveChanged make, as both
// set the tree's current index.
void FolderChooserDialog::OnFolderActivated() {
    const QModelIndex index = folderTree_->currentIndex();
    if (index != scrollTarget_) scrollTarget_ = QPersistentModelIndex();  // the user moved on
    if (!index.isValid()) return;
    const QString path = folderModel_->filePath(index);
    fileList_->setRootIndex(fileModel_->setRootPath(path));
    pathField_->setText(FolderText(path));
}

void FolderChooserDialog::OnDriveChanged() {
    const QModelIndex index = folderModel_->index(driveBox_->currentText());
    if (!index.isValid()) return;
    folderTree_->setCurrentIndex(index);
    // As in GoToFolder, set after the current index. The path field needs no line here:
    // OnFolderActivated fills it when the index changes.
    scrollTarget_ = QPersistentModelIndex(index);
    ScrollToTarget();
}

void FolderChooserDialog::LoadCompanyList() {
    const std::optional<QStringList> names = CompanyList::LoadCompanyList();
    // No list to read leaves the box as it is, with its entries and its text.
    if (!names) return;
    // Clearing the box and adding the first entry both change its text. Unblocked, these changes
    // would run OnCompanyChanged and move the tree to the first company's folder. The typed name
    // is put back at the end.
    const QSignalBlocker quiet(companyBox_);
    const QString typed = companyBox_->currentText();
    companyBox_->clear();
    companyBox_->addItems(*names);
    companyBox_->setCurrentText(typed);
}

void FolderChooserDialog::okButton() {
    QString refusal;
    const QString folder = DataFolders::ChosenFolderOf(pathField_->text(), refusal);
    // An empty folder means the path was refused, with the reason in refusal; the window stays
    // open for another try.
    if (folder.isEmpty()) {
        ShowInformation(refusal);
        return;
    }
    Ini::writeProgString(Ini::Key::BackupFolder, folder);
    ChosenFolder = folder;
    accept();
}

void FolderChooserDialog::cancelButton() {
    ChosenFolder.clear();
    reject();
}

void FolderChooserDialog::explainButton() {
    ShowInformation(FolderPrompt + U("を選択します") + QStringLiteral("\r\n") + U("デフォルトのフォルダ以外でも指定できます"));
}

void FolderChooserDialog::explainCompanyButton() {
    const QString crlf = QStringLiteral("\r\n");
    ShowInformation(U("フォルダを登録しておきます") + crlf + U("バックアップフォルダや複数社") + crlf + U("データフォルダを登録できます"));
}

void FolderChooserDialog::newCompanyButton() {
    // Only the name is emptied. The path field keeps its folder, which can be registered under the
    // new name at once.
    companyBox_->setCurrentText(QString());
    companyBox_->setFocus();
    ShowInformation(U("社名とフォルダを設定してから") + QStringLiteral("\n\r") + U("登録して下さい"));
}

void FolderChooserDialog::registerCompanyButton() {
    const QString name = companyBox_->currentText();
    const QString folder = pathField_->text();
    const QString refusal = CompanyList::RefusalOf(name, folder);
    if (!refusal.isEmpty()) {
        ShowInformation(refusal);
        return;
    }
    // A registration that reports false ends without the message of success and leaves the list as
    // it was.
    if (!CompanyList::RegisterCompany(name, folder)) return;
    LoadCompanyList();
    ShowInformation(U("登録完了"));
}

void FolderChooserDialog::deleteCompanyButton() {
    const QString name = companyBox_->currentText();
    if (name.isEmpty() || pathField_->text().isEmpty()) return;
    if (!ConfirmYesNo(U("登録を取り消してもよろしいですか？"))) return;
    if (!CompanyList::DeleteCompany(name)) return;
    LoadCompanyList();
    // LoadCompanyList has put the deleted name back as typed text, and its own blocker has ended.
    // The name is emptied here under a new one, so OnCompanyChanged does not run.
    const QSignalBlocker quiet(companyBox_);
    companyBox_->setCurrentText(QString());
    ShowInformation(U("取り消し完了"));
}

void FolderChooserDialog::OnCompanyChanged() {
    const QString name = companyBox_->currentText();
    for (int i = 0; i < companyBox_->count(); ++i) {
        // The whole name has to match, so typing towards "ABC" does nothing at "A" and "AB" and
        // moves the tree at "ABC". A name in no entry leaves the folder alone.
        if (companyBox_->itemText(i) != name) continue;
        initialFolder_ = CompanyList::FolderOfCompany(name);
        GoToFolder(initialFolder_);
    }
}

}  // namespace kestrow
