// The same paper whatever a printer calls it.
#pragma once

#include <QString>

class QPageSize;

// Printers name papers in their own way ("JISB5" here, "B5" there): a standard paper is
// known by Qt's name of its size, any other by the printer's name.
QString PaperIdentity(const QPageSize& paper);
