/*
 * Names a standard paper by Qt's key for its size, and a custom paper by its own key.
 */
#include "printing/windows/PaperIdentity.h"

#include <QPageSize>

QString PaperIdentity(const QPageSize& paper) {
    return paper.id() == QPageSize::Custom ? paper.key() : QPageSize(paper.id()).key();
}
