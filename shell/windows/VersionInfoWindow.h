// The about box: the program's icon, name, version and date, its maker and web page.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    // The maker's web page, opened by a click on the link.
    static const QString kMakerPage;

    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;  // 64 x 64
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* LastUpdate = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label2 = nullptr;  // the web page link
    QPushButton* OKButton = nullptr;

    void Label2Click();

private:
    QFrame* BuildPanel();
};
