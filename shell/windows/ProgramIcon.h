// The program's own icon, drawn once as a picture and rendered at every size a desktop
// asks for.
#pragma once

#include <QIcon>
#include <QPixmap>

// The icon picture (SVG) as it is built into the program.
inline constexpr char kProgramIconResource[] = ":/quillora/Quillora.svg";

// The icon at the common sizes from 16 to 256 pixels, for window frames and task bars.
QIcon ProgramIcon();

// The icon drawn at size x size pixels; a null pixmap if the picture is missing.
QPixmap ProgramIconPixmap(int size);
