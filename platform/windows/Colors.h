// Settings colours to Qt colours. System colour numbers are the Windows ones; we map
// them onto the application palette so the program follows the desktop theme.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

// An invalid QColor means "none": the caller leaves the background alone.
QColor ToQColor(int32_t platformColor, const QPalette& palette);
