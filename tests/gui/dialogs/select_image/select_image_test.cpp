// The picture chooser on its own, as the category manager opens it: a list of pictures,
// one preselected, chosen with the keyboard or the mouse.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "support/lang/lang_list.h"
#include "ui/dialogs/select_image.h"
#include "ui/pictures/pictures.h"

using namespace trawler;

class SelectImageTest : public QObject {
  Q_OBJECT

 private:
  // Default-constructed; the dialog's title and button texts checked in
  // textsComeFromTheLanguageList come through it.
  lang::tALanglist FLang;
  // init creates a fresh dialog before each test function, and cleanup destroys it afterwards, so
  // no list or selection carries over from one test to the next.
  std::unique_ptr<ui::TfrmSelectImage> FDialog;

  // Found by object name, so renaming the child in the dialog makes this return null and the tests
  // crash.
  QListWidget *List() { return FDialog->findChild<QListWidget *>("lvImgs"); }
  QPushButton *Ok() { return FDialog->findChild<QPushButton *>("btnOk"); }

  // InitialIndex is set before open(), so the preselection takes effect when the dialog is shown.
  // The wait for activation lets the key clicks sent later reach the dialog.
  void Open(int pictures, int initialIndex) {
    QList<QIcon> images;
    for (int i = 0; i < pictures; ++i) images << ui::pictures::ToolPicture(i);
    FDialog->SetImages(images);
    FDialog->InitialIndex = initialIndex;
    FDialog->open();
    QApplication::setActiveWindow(FDialog.get());
    QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
  }

  // preselection expects the texts "0" to "11", so each item is captioned with its index.
  QStringList Captions() {
    QStringList captions;
    for (int i = 0; i < List()->count(); ++i) captions << List()->item(i)->text();
    return captions;
  }

 private slots:
  void init() { FDialog = std::make_unique<ui::TfrmSelectImage>(FLang); }
  void cleanup() { FDialog.reset(); }

  void textsComeFromTheLanguageList() {
    QCOMPARE(FDialog->windowTitle(), QStringLiteral("Select image"));
    QCOMPARE(Ok()->text(), QStringLiteral("Select"));
    QCOMPARE(FDialog->findChild<QPushButton *>("btnCancel")->text(), QStringLiteral("Cancel"));
  }

  // Each row gives an initial index and the expected selection in a list of 12. Both 20 and -1
  // fall outside 0..11 and give 0.
  void preselection_data() {
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("selected");
    QTest::newRow("named picture") << 5 << 5;
    QTest::newRow("last picture") << 11 << 11;
    QTest::newRow("beyond the list: the first") << 20 << 0;
    QTest::newRow("negative: the first") << -1 << 0;
  }
  void preselection() {
    QFETCH(int, initial);
    QFETCH(int, selected);
    Open(12, initial);
    QStringList numbers;
    for (int i = 0; i < 12; ++i) numbers << QString::number(i);
    QCOMPARE(Captions(), numbers);
    QCOMPARE(FDialog->SelectedPicture(), selected);
    QVERIFY(Ok()->isEnabled());
  }

  // Arrow keys move the choice, Enter takes it.
  void keyboardChoosesAPicture() {
    Open(12, 3);
    // Keys go to the focus widget, so the list must hold the focus first; QTRY keeps checking
    // because the focus can arrive after activation.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(List()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(FDialog->SelectedPicture(), 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(FDialog->SelectedPicture(), 4);
  }

  // OK is offered exactly while a picture is selected; Escape cancels.
  void okFollowsTheSelectionAndEscapeCancels() {
    Open(12, 2);
    const QRect item = List()->visualItemRect(List()->item(2));
    // Ctrl+click on the preselected picture 2 deselects it, so SelectedPicture gives -1 and OK is
    // disabled.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier, item.center());
    QCOMPARE(FDialog->SelectedPicture(), -1);
    QVERIFY(!Ok()->isEnabled());
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                      List()->visualItemRect(List()->item(7)).center());
    QCOMPARE(FDialog->SelectedPicture(), 7);
    QVERIFY(Ok()->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(FDialog->result(), int(QDialog::Rejected));
    QVERIFY(!FDialog->isVisible());
  }

  // Every showing rebuilds the list: fewer pictures, and the first when the old choice is gone.
  void reopeningRebuildsTheList() {
    Open(12, 9);
    FDialog->reject();
    // InitialIndex 9 is beyond 0..3, so the first picture is chosen.
    Open(4, 9);
    QCOMPARE(Captions(), (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(FDialog->SelectedPicture(), 0);
    FDialog->reject();
    // With zero pictures nothing can be selected, so OK stays disabled.
    Open(0, 0);
    QCOMPARE(List()->count(), 0);
    QVERIFY(!Ok()->isEnabled());
  }
};

QTEST_MAIN(SelectImageTest)
#include "select_image_test.moc"
