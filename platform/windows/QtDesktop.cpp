#include "platform/windows/QtDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <filesystem>

#include "platform/logic/ExitHook.h"
#include "platform/logic/RunFolders.h"

QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale) {
    if (locale.language() != QLocale::Japanese) return nullptr;
    auto* translator = new QTranslator(&app);
    // qtbase holds the texts of Qt's widgets, dialogs and print dialogs.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    // What qtbase leaves in English (the print dialog's page list, the printer properties'
    // advanced page, ...) the program translates itself. Installed later, it is asked
    // first; as a child of Qt's translator it goes when that one goes.
    auto* ours = new QTranslator(translator);
    if (!ours->load(QStringLiteral(":/translations/QtTexts_ja.qm")) ||
        !QCoreApplication::installTranslator(ours))
        delete ours;
    return translator;
}

namespace {

// Qt writes its dialogs' state through QSettings of the user scope; the program itself
// keeps nothing there.
void PointQtSettingsAt(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// A folder path under a device file: no folder can be made there, so Qt writes nothing.
const QString kNowhere = QStringLiteral("/dev/null/Quillora");

constexpr std::string_view kStatePrefix = "Quillora-Qt-";

// A run killed before it could remove its folder leaves it behind: the next run does.
QString StateFolderTemplate() {
    RemoveStaleRunFolders(QFile::encodeName(QDir::tempPath()).toStdString(), kStatePrefix);
    return QDir::tempPath() + "/" + QString::fromStdString(RunFolderStem(kStatePrefix)) +
           QStringLiteral("XXXXXX");
}

}  // namespace

QtStateForTheRun::QtStateForTheRun()
    : folder_(std::make_unique<QTemporaryDir>(StateFolderTemplate())) {
    PointQtSettingsAt(folder_->isValid() ? folder_->path() : kNowhere);
    if (!folder_->isValid()) return;
    // Qt ends the program with exit() when the display goes, past the destructor. Qt's
    // own statics may be gone by then: the folder goes without Qt.
    removeAtExit_ = std::make_unique<ExitHook>([path = QFile::encodeName(folder_->path()).toStdString()] {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    });
}

QtStateForTheRun::~QtStateForTheRun() {
    removeAtExit_.reset();
    folder_.reset();
    // A Qt dialog that outlives this object (the colour dialog writes its custom colours
    // when it goes) must not make the folder again.
    PointQtSettingsAt(kNowhere);
}
