// Every message box and file dialog the windows show goes through here, so tests can
// answer them and see what was shown.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class Dialogs {
public:
    enum class Buttons { Ok, OkCancel, YesNo };
    enum class Answer { Ok, Cancel, Yes, No };

    struct OpenRequest {
        QString title;
        QString proposedPath;
        QStringList filters;  // "テキストファイル (*.txt)" style entries
        int filterIndex = 0;
    };
    struct OpenResult {
        bool accepted = false;
        QString path;
        int filterIndex = 0;  // the filter chosen, 0-based
    };

    virtual ~Dialogs() = default;
    // A modal box without icon. An empty caption means the application's own title.
    virtual Answer Message(QWidget* parent, const QString& text, const QString& caption,
                           Buttons buttons) = 0;
    virtual OpenResult OpenFile(QWidget* parent, const OpenRequest& request) = 0;

    // The dialogs the program uses; tests put their own in place.
    static Dialogs& Current();
    static void SetCurrent(Dialogs* dialogs);  // nullptr: back to the real ones
};

// The real boxes and dialogs.
class QtDialogs : public Dialogs {
public:
    Answer Message(QWidget* parent, const QString& text, const QString& caption,
                   Buttons buttons) override;
    OpenResult OpenFile(QWidget* parent, const OpenRequest& request) override;
};

// Splits the filter string of the file dialogs ("説明|パターン|説明|パターン") into the
// entries a Qt file dialog takes ("説明 (パターン)" unless the description shows it).
QStringList FiltersFromPairs(const QString& pairs);
