// The web-search page: the services' display names, in the order of their table.
#include <QComboBox>

#include "settings_dialog/windows/Unit2.h"
#include "shell/logic/WebSearchServices.h"

void TSettingDlg::BuildServiceList() {
    ComboBox2->clear();
    for (const WebSearchService& service : WebSearchServices)
        ComboBox2->addItem(QString::fromUtf8(service.name.data(), qsizetype(service.name.size())));
    ComboBox2->setCurrentIndex(0);
}
